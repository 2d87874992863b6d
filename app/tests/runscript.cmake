# The run command's folder, made against the stand-ins without starting the program.
add_test(NAME test_runscript COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/test_runscript.py)
set_tests_properties(test_runscript PROPERTIES TIMEOUT 300
  ENVIRONMENT "KALVORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};KALVORA_BUILD_DIR=${CMAKE_BINARY_DIR};PYTHONDONTWRITEBYTECODE=1")
