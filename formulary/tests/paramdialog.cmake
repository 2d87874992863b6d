kalvora_add_test(NAME test_formulary_paramdialog SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_paramdialog.cpp LIBS formularyui)
