kalvora_add_test(NAME test_dicomimagefile SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomimagefile.cpp LIBS commonstore)
target_include_directories(test_dicomimagefile PRIVATE ${CMAKE_SOURCE_DIR}/dicomwrapper/tests)
add_dependencies(test_dicomimagefile kalvora-decode)
