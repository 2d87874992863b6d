# Speed of the patient list with 10,000 patients: search to filled list
# against the stand-in's own answer time, filling and scrolling the list item
# against a bare table view, and refreshing its names. Built with the tests;
# CTest runs it once as a short smoke pass only.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_patientlist ${CMAKE_CURRENT_LIST_DIR}/bench_patientlist.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/patienttabfixture.h
                 ${CMAKE_CURRENT_SOURCE_DIR}/cchartroom.cpp ${CMAKE_CURRENT_SOURCE_DIR}/cchartroom.h)
  target_link_libraries(bench_patientlist PRIVATE patientcore kalvora_testsupport benchmark::benchmark Qt5::Widgets)
  set_target_properties(bench_patientlist PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_patientlist)
  add_test(NAME bench_patientlist_smoke COMMAND bench_patientlist --benchmark_min_time=0.0001)
  set_tests_properties(bench_patientlist_smoke PROPERTIES TIMEOUT 240
    ENVIRONMENT "KALVORA_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen;KALVORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};KALVORA_BUILD_DIR=${CMAKE_BINARY_DIR}")
endif()
