kalvora_add_test(NAME test_vtosto_renderer GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vtostorenderer.cpp ${CMAKE_CURRENT_LIST_DIR}/vtostofixture.h
  LIBS vtosto Qt5::Widgets
  ENV QSG_RENDER_LOOP=basic)
