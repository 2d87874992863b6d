kalvora_add_test(NAME test_viewdeck_morphexport GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_morphexport.cpp
  LIBS viewdeck Qt5::Quick Qt5::Qml
  ENV QSG_RENDER_LOOP=basic)
