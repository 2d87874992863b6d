# Creates whose answer is lost against the imaging server stand-in: each finds its first attempt.
kalvora_add_test(NAME test_createonce SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_createonce.cpp ${CMAKE_CURRENT_LIST_DIR}/standinclinic.h
                 LIBS commonstore restclient TIMEOUT 300)
