kalvora_add_test(NAME test_quickparts_layout GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_layout.cpp ${CMAKE_CURRENT_LIST_DIR}/testcontrollers.h
          ${CMAKE_CURRENT_LIST_DIR}/scenes/scenes.qrc
  LIBS quickparts Qt5::Quick Qt5::Qml
  ENV QSG_RENDER_LOOP=basic)
kalvora_add_test(NAME test_quickparts_renderer GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_renderer.cpp ${CMAKE_CURRENT_LIST_DIR}/testcontrollers.h
          ${CMAKE_CURRENT_LIST_DIR}/scenes/scenes.qrc
  LIBS quickparts Qt5::Quick Qt5::Qml
  ENV QSG_RENDER_LOOP=basic)
