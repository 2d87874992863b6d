# The patient charts' items on a chart page: annotations, history blocks with
# their form widgets, sending backward and the text box formatting.
kalvora_add_test(NAME test_patientchartitems SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientchartitems.cpp
                 LIBS patientcore ENV "LC_ALL=C")
target_include_directories(test_patientchartitems PRIVATE ${CMAKE_SOURCE_DIR}/common/ui/chart/tests)
