kalvora_add_test(NAME test_uidialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dialogs.cpp LIBS kalvorauidialog kalvora_modaldriver)
