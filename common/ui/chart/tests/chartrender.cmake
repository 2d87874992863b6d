# The command-line chart renderer on the three demo templates: PDF, page
# images and CSV as the manager writes them, checked with poppler-utils.
kalvora_add_test(NAME test_chartrender SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chartrender.cpp LIBS Qt5::Gui
                 ENV "LC_ALL=C")
add_dependencies(test_chartrender kpchartrender)
