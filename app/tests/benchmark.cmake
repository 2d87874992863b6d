# The start-up to a loaded patient beside a bare main window, and to the
# patient list beside a bare Qt Quick window, the real program under Xvfb
# against the stand-in; CTest runs it once as a smoke pass.
find_package(Qt5 5.15 REQUIRED COMPONENTS Quick Qml)
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE kalvoraapp kalvora_testsupport)
set_target_properties(bench_startup PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
add_executable(bench_startup_barewindow ${CMAKE_CURRENT_LIST_DIR}/bench_startup_barewindow.cpp)
target_link_libraries(bench_startup_barewindow PRIVATE Qt5::Widgets Qt5::Quick Qt5::Qml)
set_target_properties(bench_startup_barewindow PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
kalvora_warnings(bench_startup_barewindow)
add_dependencies(bench_startup Kalvora KalvoraAuthClientSetup bench_startup_barewindow
                 PatientPlugin ViewerPlugin AnalysisPlugin VTOSTOPlugin SuperimpositionPlugin
                 ProfilogramPlugin ConsultPlugin PracticePlugin)
kalvora_warnings(bench_startup)
add_test(NAME bench_startup_smoke
         COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:bench_startup> --runs 1)
set_tests_properties(bench_startup_smoke PROPERTIES TIMEOUT 300 ENVIRONMENT
  "KALVORA_BENCH_SMOKE=1;LIBGL_ALWAYS_SOFTWARE=1;QT_QPA_PLATFORM=xcb;KALVORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};KALVORA_BUILD_DIR=${CMAKE_BINARY_DIR};KALVORA_TESTDATA_DIR=${CMAKE_SOURCE_DIR}/testdata")

# A patient switch on a slow imaging server, and the memory of the big windows
# opened and closed: the main window on the run's stand-ins, driven as the
# clinic-day scenarios are; CTest runs both once as a smoke pass, each window
# four times, judging no goal (KALVORA_BENCH_SMOKE). By hand:
#   /usr/bin/python3 app/tests/clinicday/runscenario.py . build bench/patientSwitchTimed
#   KALVORA_DAY_PHASE_TIMEOUT=3600 /usr/bin/python3 app/tests/clinicday/runscenario.py . build bench/windowCycles
add_executable(bench_patientswitch ${CMAKE_CURRENT_LIST_DIR}/bench_patientswitch.cpp
               ${CMAKE_CURRENT_LIST_DIR}/clinicday/clinicday.cpp ${CMAKE_CURRENT_LIST_DIR}/clinicday/daystore.cpp)
target_link_libraries(bench_patientswitch PRIVATE Qt5::Test kalvora_testsupport kalvoraapp viewdeck kalvora_modaldriver inputguard)
target_include_directories(bench_patientswitch PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/clinicday)
set_target_properties(bench_patientswitch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR} ENABLE_EXPORTS ON)
add_dependencies(bench_patientswitch Kalvora PatientPlugin ViewerPlugin AnalysisPlugin VTOSTOPlugin SuperimpositionPlugin
                 ProfilogramPlugin ConsultPlugin PracticePlugin)
kalvora_warnings(bench_patientswitch)
add_test(NAME bench_patientswitch_smoke
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/clinicday/runscenario.py
                 ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} bench/patientSwitchTimed,bench/windowCycles)
set_tests_properties(bench_patientswitch_smoke PROPERTIES TIMEOUT 900 ENVIRONMENT
  "PYTHONDONTWRITEBYTECODE=1;KALVORA_BENCH_CYCLES=4;KALVORA_BENCH_SMOKE=1")
