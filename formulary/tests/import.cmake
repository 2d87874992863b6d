# Import of an exchange file on imaging server stand-ins, and the import dialog.
kalvora_add_test(NAME test_formulary_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_import.cpp
                 LIBS formularyapp kalvora_modaldriver)
