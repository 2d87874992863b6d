# A clinic's day: each scenario runs the scenario driver through the run
# script (program folder, settings and stand-ins as scripts/run makes them).
# One source file per group of scenarios.
set(_day ${CMAKE_CURRENT_LIST_DIR}/clinicday)
add_executable(test_clinicday ${_day}/main.cpp ${_day}/clinicday.cpp ${_day}/clinicday.h
               ${_day}/test_clinicday.cpp ${_day}/day_tracing.cpp
               ${CMAKE_CURRENT_LIST_DIR}/tabdriver.h)
target_link_libraries(test_clinicday PRIVATE Qt5::Test kalvora_testsupport kalvoraapp viewdeck kalvora_modaldriver)
target_include_directories(test_clinicday PRIVATE ${CMAKE_CURRENT_LIST_DIR})
set_target_properties(test_clinicday PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR} ENABLE_EXPORTS ON)
add_dependencies(test_clinicday Kalvora PatientPlugin ViewerPlugin AnalysisPlugin VTOSTOPlugin SuperimpositionPlugin
                 ProfilogramPlugin ConsultPlugin PracticePlugin)
# Each entry: the test's name, then the driver's scenarios in order, one
# program start each, in one run folder (comma-separated).
set(_scenarios
    "patient_search_edit:findAndEditPatient"
    "profilogram_untouched:profilogramLeftUntouched"
    "patient_switch:patientSwitchOnEveryTab"
    "settings_kept:settingsChanged,settingsKept"
    "practice_weekly_delete:weeklyScheduleOneOccurrenceDeleted"
    "email_image:emailImage"
    "export_delete_import:exportDeleteImport"
    "automatic_tracing:automaticTracingThenEngineGone"
    "tracing_by_hand:steinerTracedByHand")
foreach(_entry IN LISTS _scenarios)
  string(REPLACE ":" ";" _parts "${_entry}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _phases)
  add_test(NAME day_${_name}
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/clinicday/runscenario.py
                   ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${_phases})
  set_tests_properties(day_${_name} PROPERTIES TIMEOUT 900 ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
endforeach()
