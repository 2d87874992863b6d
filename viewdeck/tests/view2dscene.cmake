kalvora_add_test(NAME test_viewdeck_view2dscene GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_view2dscene.cpp
  LIBS viewdeck commonstore Qt5::Quick Qt5::Qml
  ENV QSG_RENDER_LOOP=basic)
target_include_directories(test_viewdeck_view2dscene PRIVATE ${CMAKE_SOURCE_DIR}/dicomwrapper/tests)
kalvora_add_test(NAME test_viewdeck_sharedqml GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_sharedqml.cpp
  LIBS viewdeck Qt5::Quick Qt5::Qml
  ENV QSG_RENDER_LOOP=basic)
