kalvora_add_test(NAME test_thumbnailrecords
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_thumbnailrecords.cpp
                 LIBS kalvorathumbnail)
