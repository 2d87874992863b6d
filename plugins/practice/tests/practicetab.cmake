# The practice tab end to end against the imaging server stand-in: the
# plug-in object (also loaded as a shared object), the range it loads, the
# doctor list, navigation, the add and delete flows with their refused steps
# and printing to a PDF file.
kalvora_add_test(NAME test_practicetab
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_practicetab.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
          ${CMAKE_CURRENT_SOURCE_DIR}/crosterly.cpp ${CMAKE_CURRENT_SOURCE_DIR}/crosterly.h
  LIBS practicecore kalvora_modaldriver
  ENV "KALVORA_WAIT_REQUEST=4000" "KALVORA_WAIT_LIST=4000"
  TIMEOUT 300)
target_include_directories(test_practicetab PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
add_dependencies(test_practicetab PracticePlugin)
# Opening the tab on 15 February 2024: the month grid's range.
get_test_property(test_practicetab ENVIRONMENT _practicetab_env)
add_test(NAME test_practicetab_faketime
         COMMAND faketime -f "@2024-02-15 10:00:00" $<TARGET_FILE:test_practicetab> openingLoadsTheMonthGrid)
set_tests_properties(test_practicetab_faketime PROPERTIES TIMEOUT 180
                     ENVIRONMENT "${_practicetab_env};${KALVORA_FAKETIME_ENV}")
# Opening it on 28 December 2026: the side panel's months across the year's end.
add_test(NAME test_practicetab_faketime_yearend
         COMMAND faketime -f "@2026-12-28 10:00:00" $<TARGET_FILE:test_practicetab> openingLoadsTheMonthGrid)
set_tests_properties(test_practicetab_faketime_yearend PROPERTIES TIMEOUT 180
                     ENVIRONMENT "${_practicetab_env};${KALVORA_FAKETIME_ENV}")
