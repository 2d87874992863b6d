kalvora_add_test(NAME test_rs_recordsetimage
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rs_recordsetimage.cpp ${CMAKE_CURRENT_LIST_DIR}/rsfixture.h
  LIBS commonstore restclient tagbridge uifxcore)
target_include_directories(test_rs_recordsetimage PRIVATE ${CMAKE_SOURCE_DIR}/tagbridge/tests)
