# The chart editor's control items: entries, signals and the attributes they show.
kalvora_add_test(NAME test_patientcontrolitems SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chartcontrolitems.cpp
                 LIBS patientcore ENV "LC_ALL=C")
