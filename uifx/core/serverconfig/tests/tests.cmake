kalvora_add_test(NAME test_serverconfig SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_serverconfig.cpp LIBS serverconfig)
