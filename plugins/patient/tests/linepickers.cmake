# The line thickness and line type pickers: faces and rows drawn as samples.
kalvora_add_test(NAME test_patientlinepickers SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_linepickers.cpp
                 LIBS patientcore ENV "LC_ALL=C")
