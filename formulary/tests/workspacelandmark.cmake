# The landmark workspace on the stand-in.
kalvora_add_test(NAME test_formulary_workspacelandmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_workspacelandmark.cpp
                 LIBS formularyapp kalvora_modaldriver)
