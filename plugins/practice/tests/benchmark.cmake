# Speed of the month view with 2,000 schedules against a bare widget painting
# as many rectangles. Built with the tests; CTest runs it once as a short
# smoke pass only.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_practicecalendar ${CMAKE_CURRENT_LIST_DIR}/bench_practicecalendar.cpp)
  target_link_libraries(bench_practicecalendar PRIVATE practicecore benchmark::benchmark Qt5::Widgets)
  set_target_properties(bench_practicecalendar PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_practicecalendar)
  add_test(NAME bench_practicecalendar_smoke COMMAND bench_practicecalendar --benchmark_min_time=0.0001)
  set_tests_properties(bench_practicecalendar_smoke PROPERTIES TIMEOUT 240 ENVIRONMENT "KALVORA_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen")
endif()
