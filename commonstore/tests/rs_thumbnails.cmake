kalvora_add_test(NAME test_rs_thumbnails
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rs_thumbnails.cpp ${CMAKE_CURRENT_LIST_DIR}/rsfixture.h
  LIBS commonstore restclient programfolders)
