kalvora_add_test(NAME test_bucketlink_transfer SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_transfer.cpp
                 LIBS bucketlink)
