kalvora_add_test(NAME test_requestclasses SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_requestclasses.cpp LIBS restclient)
