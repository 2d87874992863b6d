kalvora_add_test(NAME test_imagelists
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_imagelists.cpp
                 LIBS kalvorathumbnail kalvora_modaldriver)
