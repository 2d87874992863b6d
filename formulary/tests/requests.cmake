kalvora_add_test(NAME test_formulary_requests SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_requests.cpp LIBS formularydata)
