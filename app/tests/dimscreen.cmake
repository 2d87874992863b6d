kalvora_add_test(NAME test_dimscreen
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dimscreen.cpp
                 LIBS kalvoraapp)
