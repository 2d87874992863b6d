kalvora_add_test(NAME test_recordsets
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_recordsets.cpp ${CMAKE_CURRENT_LIST_DIR}/serverfixture.h
  LIBS commonstore restclient)
