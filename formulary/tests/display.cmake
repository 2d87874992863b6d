kalvora_add_test(NAME test_formulary_display SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_display.cpp LIBS formularydata)
