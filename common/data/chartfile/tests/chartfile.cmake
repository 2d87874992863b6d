# Chart file readers on small fixtures of testdata/chartfile.
kalvora_add_test(NAME test_chartfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chartfile.cpp LIBS chartfile)
