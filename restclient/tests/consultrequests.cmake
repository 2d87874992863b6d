kalvora_add_test(NAME test_consultrequests SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_consultrequests.cpp LIBS restclient)
