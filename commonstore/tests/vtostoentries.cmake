kalvora_add_test(NAME test_vtostoentries
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vtostoentries.cpp ${CMAKE_CURRENT_LIST_DIR}/serverfixture.h
  LIBS commonstore restclient)
