kalvora_add_test(NAME test_quickparts_dragdrop GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dragdrop.cpp ${CMAKE_CURRENT_LIST_DIR}/testcontrollers.h
          ${CMAKE_CURRENT_LIST_DIR}/scenes/scenes.qrc
  LIBS quickparts Qt5::Quick Qt5::Qml
  ENV QSG_RENDER_LOOP=basic)
