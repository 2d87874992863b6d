kalvora_add_test(NAME test_helpviewer
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_helpviewer.cpp
                 LIBS kalvoraapp)
