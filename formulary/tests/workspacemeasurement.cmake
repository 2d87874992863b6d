# The measurement workspace on the stand-in.
kalvora_add_test(NAME test_formulary_workspacemeasurement SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_workspacemeasurement.cpp
                 LIBS formularyapp kalvora_modaldriver)
