# The race dialog on the imaging server stand-in.
kalvora_add_test(NAME test_formulary_racedialog SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_racedialog.cpp
                 LIBS formularyapp kalvora_modaldriver)
