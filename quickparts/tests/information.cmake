kalvora_add_test(NAME test_quickparts_information
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_information.cpp
  LIBS quickparts)
