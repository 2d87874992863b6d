kalvora_add_test(NAME test_thumbpanes
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_thumbpanes.cpp
                 LIBS kalvorathumbnail)
