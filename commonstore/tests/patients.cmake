kalvora_add_test(NAME test_patients
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patients.cpp ${CMAKE_CURRENT_LIST_DIR}/serverfixture.h
  LIBS commonstore restclient)
