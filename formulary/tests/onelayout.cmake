# No program, plug-in or library holds the editor's build of the shared
# definition classes beside the shared data library's.
add_test(NAME test_formulary_onelayout COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/test_onelayout.py)
set_tests_properties(test_formulary_onelayout PROPERTIES TIMEOUT 300
  ENVIRONMENT "KALVORA_BUILD_DIR=${CMAKE_BINARY_DIR};PYTHONDONTWRITEBYTECODE=1")
