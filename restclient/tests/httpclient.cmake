kalvora_add_test(NAME test_httpclient SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_httpclient.cpp LIBS restclient)
