# User content transfers and consultation thumbnails: recording server and stand-in.
kalvora_add_test(NAME test_consultfiles
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_consultfiles.cpp ${CMAKE_CURRENT_LIST_DIR}/rsfixture.h
  LIBS commonstore restclient programfolders)
