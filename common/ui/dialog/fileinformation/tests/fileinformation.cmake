kalvora_add_test(NAME test_fileinformation SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fileinformation.cpp
                 LIBS kalvorafileinformation kalvora_modaldriver)
target_include_directories(test_fileinformation PRIVATE ${CMAKE_SOURCE_DIR}/common/data/dicomtext/tests
                                                        ${CMAKE_SOURCE_DIR}/common/ui/dialog/imageexport/tests)
