kalvora_add_test(NAME test_rs_imagefiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rs_imagefiles.cpp LIBS commonstore)
target_include_directories(test_rs_imagefiles PRIVATE ${CMAKE_SOURCE_DIR}/dicomwrapper/tests)
add_dependencies(test_rs_imagefiles kalvora-decode)
