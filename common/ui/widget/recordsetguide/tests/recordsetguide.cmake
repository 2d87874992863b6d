kalvora_add_test(NAME test_recordsetguide SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_recordsetguide.cpp
                 LIBS kalvorarecordsetguide)
