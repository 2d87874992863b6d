kalvora_add_test(NAME test_analyzing_toothfigure
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ctoothfigure.cpp
  LIBS analyzing)
