# The simulation panels on their own: history and data-set models, measurement
# table, result panel and graph, movement entry and the control-panel items.
kalvora_add_test(NAME test_simulationpanels SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_simulationpanels.cpp
                 LIBS simulationwidgets ENV "LC_ALL=C")
