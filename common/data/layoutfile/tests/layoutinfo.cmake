kalvora_add_test(NAME test_layoutinfo SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_layoutinfo.cpp LIBS layoutfile)
