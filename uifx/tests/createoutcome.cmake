kalvora_add_test(NAME test_uifx_createoutcome SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_createoutcome.cpp LIBS uifx restclient)
