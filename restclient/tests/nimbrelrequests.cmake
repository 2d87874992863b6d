# The cloud tracing service's requests against the recording HTTPS server
# with the test CA.
kalvora_add_test(NAME test_nimbrelrequests SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_nimbrelrequests.cpp LIBS restclient)
