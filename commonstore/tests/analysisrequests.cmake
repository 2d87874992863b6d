kalvora_add_test(NAME test_analysisrequests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_analysisrequests.cpp
  LIBS commonstore restclient)
