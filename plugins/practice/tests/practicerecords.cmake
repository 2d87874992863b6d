# The schedule records and the recurrence of clinic schedules, also in two time
# zones across their clock changes (the recurrence against dateutil's rrule).
kalvora_add_test(NAME test_practicerecords SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_practicerecords.cpp
                 LIBS practicecore)
kalvora_add_test(NAME test_practicerecurrence SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_practicerecurrence.cpp
                 LIBS practicecore ENV "KALVORA_RECURRENCE_ORACLE=${CMAKE_CURRENT_LIST_DIR}/recurrence_oracle.py")
foreach(_test test_practicerecords test_practicerecurrence)
  get_test_property(${_test} ENVIRONMENT _env)
  foreach(_zone Europe/Berlin America/New_York)
    string(REGEX REPLACE "[^A-Za-z]" "" _suffix ${_zone})
    add_test(NAME ${_test}_${_suffix} COMMAND $<TARGET_FILE:${_test}>)
    set_tests_properties(${_test}_${_suffix} PROPERTIES TIMEOUT 120 ENVIRONMENT "${_env};TZ=${_zone}")
  endforeach()
endforeach()
