# The editor as a real program under Xvfb, with the imaging server stand-in.
kalvora_add_test(NAME test_formulary_run GL SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_run.cpp LIBS formularyapp)
target_include_directories(test_formulary_run PRIVATE ${CMAKE_SOURCE_DIR}/app/tests)
add_dependencies(test_formulary_run formulary)
