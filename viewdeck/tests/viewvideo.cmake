kalvora_add_test(NAME test_viewdeck_viewvideo GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_viewvideo.cpp
  LIBS viewdeck Qt5::Quick Qt5::Qml Qt5::QuickWidgets Qt5::Widgets
  ENV QSG_RENDER_LOOP=basic)
