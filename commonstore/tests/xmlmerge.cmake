kalvora_add_test(NAME test_xmlmerge SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_xmlmerge.cpp LIBS commonstore)
