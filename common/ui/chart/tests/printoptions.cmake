# The print options dialog of the analysis chart: choices, OK state, modes.
kalvora_add_test(NAME test_chartprintoptions SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_printoptions.cpp LIBS chartui
                 ENV "LC_ALL=C")
