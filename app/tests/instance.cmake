kalvora_add_test(NAME test_instance
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_instance.cpp
                 LIBS kalvoraapp)
