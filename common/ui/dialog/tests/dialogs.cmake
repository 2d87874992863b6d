# The dialogs take the widget framework without a data layer; this program
# takes the framework with the shared data library.
kalvora_add_test(NAME test_uidialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dialogs.cpp LIBS kalvorauidialog kalvora_modaldriver uifx)
