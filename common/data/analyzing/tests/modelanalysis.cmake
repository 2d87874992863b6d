kalvora_add_test(NAME test_analyzing_modelanalysis
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_cmodelanalyzing.cpp
  LIBS analyzing)
