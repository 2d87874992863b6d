# Benchmarks of opening and converting a full-size cephalogram (in this process
# and through the decode helper) and of reading a
# large enhanced CT into module records; CTest runs each once as a smoke pass.
find_package(benchmark QUIET)
find_package(GDCM QUIET)
if(benchmark_FOUND AND GDCM_FOUND)
  add_executable(bench_dicomimage ${CMAKE_CURRENT_LIST_DIR}/bench_dicomimage.cpp)
  target_link_libraries(bench_dicomimage PRIVATE dicomwrapper commonstore benchmark::benchmark gdcmMSFF Qt5::Core Qt5::Gui)
  add_dependencies(bench_dicomimage kalvora-decode)
  target_include_directories(bench_dicomimage PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
  target_compile_definitions(bench_dicomimage PRIVATE
    KALVORA_FIXTURE_SCRIPT="${CMAKE_SOURCE_DIR}/testdata/dicom/make_fixtures.sh")
  set_target_properties(bench_dicomimage PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_dicomimage)
  add_test(NAME bench_dicomimage_smoke COMMAND bench_dicomimage --benchmark_min_time=0.0001 --benchmark_repetitions=1)
  set_tests_properties(bench_dicomimage_smoke PROPERTIES TIMEOUT 300 ENVIRONMENT "KALVORA_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen")

  add_executable(bench_dicomfilemodules ${CMAKE_CURRENT_LIST_DIR}/bench_dicomfilemodules.cpp)
  target_link_libraries(bench_dicomfilemodules PRIVATE dicomwrapper benchmark::benchmark Qt5::Core)
  target_include_directories(bench_dicomfilemodules PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
  target_compile_definitions(bench_dicomfilemodules PRIVATE
    KALVORA_FIXTURE_SCRIPT="${CMAKE_SOURCE_DIR}/testdata/dicom/make_fixtures.sh")
  set_target_properties(bench_dicomfilemodules PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_dicomfilemodules)
  add_test(NAME bench_dicomfilemodules_smoke COMMAND bench_dicomfilemodules --benchmark_min_time=0.0001)
  set_tests_properties(bench_dicomfilemodules_smoke PROPERTIES TIMEOUT 300 ENVIRONMENT "KALVORA_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen")
endif()
