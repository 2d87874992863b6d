kalvora_add_test(NAME test_viewdeck_widget GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_widget.cpp
  LIBS viewdeck commonstore Qt5::Quick Qt5::Qml Qt5::QuickWidgets Qt5::Widgets
  ENV QSG_RENDER_LOOP=basic)
target_include_directories(test_viewdeck_widget PRIVATE ${CMAKE_SOURCE_DIR}/dicomwrapper/tests)
kalvora_add_test(NAME test_viewdeck_widget_gl31 GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_widget_gl31.cpp
  LIBS viewdeck Qt5::QuickWidgets Qt5::Widgets
  ENV QSG_RENDER_LOOP=basic MESA_GL_VERSION_OVERRIDE=3.1)
