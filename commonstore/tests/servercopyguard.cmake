# The guard of what the user edits on the server against the imaging server stand-in.
kalvora_add_test(NAME test_servercopyguard SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_servercopyguard.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/standinclinic.h LIBS commonstore restclient TIMEOUT 300)
