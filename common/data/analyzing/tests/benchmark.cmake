# Speed of a full evaluation and of one landmark move; built with the tests,
# run by CTest only as a single short smoke pass.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_analyzing
    ${CMAKE_CURRENT_LIST_DIR}/bench_ccephanalyzing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/analysistestsettings.cpp)
  target_link_libraries(bench_analyzing PRIVATE analyzing benchmark::benchmark)
  set_target_properties(bench_analyzing PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_analyzing)
  add_test(NAME bench_analyzing_smoke COMMAND bench_analyzing --benchmark_min_time=0.0001)
  set_tests_properties(bench_analyzing_smoke PROPERTIES TIMEOUT 120 ENVIRONMENT "KALVORA_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen")
endif()

# Overlays from a tag file beside reading it; built with the tests, smoke-run by CTest.
if(benchmark_FOUND)
  add_executable(bench_tagoverlays
    ${CMAKE_CURRENT_LIST_DIR}/bench_tagoverlays.cpp
    ${CMAKE_CURRENT_LIST_DIR}/analysistestsettings.cpp)
  target_link_libraries(bench_tagoverlays PRIVATE analyzing benchmark::benchmark)
  target_include_directories(bench_tagoverlays PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
  set_target_properties(bench_tagoverlays PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_tagoverlays)
  add_test(NAME bench_tagoverlays_smoke COMMAND bench_tagoverlays --benchmark_min_time=0.0001)
  set_tests_properties(bench_tagoverlays_smoke PROPERTIES TIMEOUT 120 ENVIRONMENT "KALVORA_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen")
endif()
