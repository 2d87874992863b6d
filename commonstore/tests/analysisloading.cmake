kalvora_add_test(NAME test_analysisloading
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_analysisloading.cpp ${CMAKE_CURRENT_LIST_DIR}/analysisfixture.h
  LIBS commonstore restclient)
