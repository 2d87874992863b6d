kalvora_add_test(NAME test_transfer SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_transfer.cpp LIBS commonstore)
target_include_directories(test_transfer PRIVATE ${CMAKE_SOURCE_DIR}/dicomwrapper/tests)
