kalvora_add_test(NAME test_hub SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_hub.cpp LIBS commonstore)
