kalvora_add_test(NAME test_rs_recordsetdata
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rs_recordsetdata.cpp ${CMAKE_CURRENT_LIST_DIR}/rsfixture.h
  LIBS commonstore restclient)
