kalvora_add_test(NAME test_imageexport SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_imageexport.cpp
                 LIBS kalvoraimageexport kalvora_modaldriver TIMEOUT 240)
target_include_directories(test_imageexport PRIVATE ${CMAKE_SOURCE_DIR}/common/data/dicomtext/tests)
