# The guideline workspace on the stand-in.
kalvora_add_test(NAME test_formulary_workspaceguideline SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_workspaceguideline.cpp
                 LIBS formularyapp kalvora_modaldriver)
