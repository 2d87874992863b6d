# Replies past their size bound, and lists longer than their page, against the
# imaging server stand-in and a streaming loopback server.
kalvora_add_test(NAME test_replybounds SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_replybounds.cpp LIBS restclient)
