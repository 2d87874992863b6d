kalvora_add_test(NAME test_analyzing_formulas
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_formulafunction.cpp
  LIBS analyzing)
