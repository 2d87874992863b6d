# Benchmark of a model creation and export on a 4000 x 3000 photo pair beside
# decoding and resampling the same photos with stb; CTest runs one iteration
# of each as a smoke pass.
find_package(benchmark QUIET)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FACESMITH_BENCH_STB QUIET IMPORTED_TARGET stb)
if(benchmark_FOUND AND FACESMITH_BENCH_STB_FOUND)
  add_executable(bench_facesmith ${CMAKE_CURRENT_LIST_DIR}/bench_facesmith.cpp)
  target_link_libraries(bench_facesmith PRIVATE facesmith facekit benchmark::benchmark PkgConfig::FACESMITH_BENCH_STB)
  target_include_directories(bench_facesmith PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
  target_compile_definitions(bench_facesmith PRIVATE FACEKIT_DATA_DIR="${KALVORA_RUNTIME_ROOT}/data/fg")
  set_target_properties(bench_facesmith PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  add_dependencies(bench_facesmith facekit_data)
  kalvora_warnings(bench_facesmith)
  add_test(NAME bench_facesmith_smoke COMMAND bench_facesmith)
  set_tests_properties(bench_facesmith_smoke PROPERTIES TIMEOUT 300 ENVIRONMENT "KALVORA_BENCH_SMOKE=1")
endif()
