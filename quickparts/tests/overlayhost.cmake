kalvora_add_test(NAME test_quickparts_overlayhost GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_overlayhost.cpp ${CMAKE_CURRENT_LIST_DIR}/testcontrollers.h
  LIBS quickparts Qt5::Quick Qt5::Qml Qt5::Widgets kalvora_layoutcheck
  ENV QSG_RENDER_LOOP=basic)
