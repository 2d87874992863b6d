kalvora_add_test(NAME test_formulary_editing SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_editing.cpp LIBS formularydata)
