kalvora_add_test(NAME test_quickparts_gridlines GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_gridlines.cpp
  LIBS quickparts Qt5::Quick
  ENV QSG_RENDER_LOOP=basic)
