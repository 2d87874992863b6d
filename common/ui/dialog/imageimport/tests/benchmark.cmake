# Speed of the import dialog with 100 images against the stand-in: the drops
# into the slots beside a plain copy, decode and scale loop, and Save beside
# curl uploads. CTest runs it once on four small images as a smoke pass only.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_imageimport ${CMAKE_CURRENT_LIST_DIR}/bench_imageimport.cpp)
  target_link_libraries(bench_imageimport PRIVATE kalvoraimageimport kalvora_testsupport benchmark::benchmark Qt5::Widgets)
  target_include_directories(bench_imageimport PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
  set_target_properties(bench_imageimport PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_imageimport)
  add_test(NAME bench_imageimport_smoke COMMAND bench_imageimport)
  set_tests_properties(bench_imageimport_smoke PROPERTIES TIMEOUT 240
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KALVORA_BENCH_SMOKE=1;KALVORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};KALVORA_BUILD_DIR=${CMAKE_BINARY_DIR}")
endif()
