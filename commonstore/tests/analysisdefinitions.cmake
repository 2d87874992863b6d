kalvora_add_test(NAME test_analysisdefinitions
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_analysisdefinitions.cpp ${CMAKE_CURRENT_LIST_DIR}/analysisfixture.h
  LIBS commonstore)
