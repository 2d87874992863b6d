kalvora_add_test(NAME test_quickparts_cephalogram GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_cephalogram.cpp ${CMAKE_CURRENT_LIST_DIR}/testcontrollers.h
          ${CMAKE_CURRENT_LIST_DIR}/scenes/scenes.qrc
  LIBS quickparts commonstore Qt5::Quick Qt5::Qml
  ENV QSG_RENDER_LOOP=basic)
target_include_directories(test_quickparts_cephalogram PRIVATE ${CMAKE_SOURCE_DIR}/dicomwrapper/tests)
