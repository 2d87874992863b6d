# The smart recordset and recordset add dialogs and the race list against the
# imaging server stand-in and its request log.
kalvora_add_test(NAME test_recordsetdialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_recordsetdialogs.cpp
                 LIBS kalvorarecordsetdialogs kalvora_modaldriver kalvora_layoutcheck)
target_include_directories(test_recordsetdialogs PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
