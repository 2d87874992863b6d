# Speed of a morphing export (frame writing plus encoding) beside ffmpeg
# encoding the same frames from files; built with the tests, smoke-run by CTest.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_morphingexport ${CMAKE_CURRENT_LIST_DIR}/bench_morphingexport.cpp)
  target_link_libraries(bench_morphingexport PRIVATE kalvoramorphing kalvora_modaldriver kalvora_testsupport
                        benchmark::benchmark Qt5::Widgets)
  target_include_directories(bench_morphingexport PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
  set_target_properties(bench_morphingexport PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_morphingexport)
  add_test(NAME bench_morphingexport_smoke
           COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:bench_morphingexport>
                   --benchmark_min_time=0.0001)
  set_tests_properties(bench_morphingexport_smoke PROPERTIES TIMEOUT 240
    ENVIRONMENT "KALVORA_BENCH_SMOKE=1;LIBGL_ALWAYS_SOFTWARE=1;QT_QPA_PLATFORM=xcb;KALVORA_BUILD_DIR=${CMAKE_BINARY_DIR}")
endif()
