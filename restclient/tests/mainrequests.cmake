kalvora_add_test(NAME test_mainrequests SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainrequests.cpp LIBS restclient)
