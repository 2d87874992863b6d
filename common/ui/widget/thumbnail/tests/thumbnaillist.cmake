kalvora_add_test(NAME test_thumbnaillist
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_thumbnaillist.cpp
                 LIBS kalvorathumbnail)
