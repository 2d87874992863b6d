# Cost of applying a definition to two data sets of 200 landmarks beside
# drawing the same overlays bare, on the stand-in's demo clinic under Xvfb;
# built with the tests, smoke-run by CTest.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_superimposition ${CMAKE_CURRENT_LIST_DIR}/bench_superimposition.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/plugin/coverlayer.cpp ${CMAKE_CURRENT_SOURCE_DIR}/plugin/coverlayer.h)
  target_link_libraries(bench_superimposition PRIVATE overlayer kalvora_testsupport benchmark::benchmark
                        Qt5::Widgets Qt5::Test)
  target_include_directories(bench_superimposition PRIVATE ${CMAKE_SOURCE_DIR}/testsupport
                             ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
  set_target_properties(bench_superimposition PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR}
                        AUTOMOC ON)
  kalvora_warnings(bench_superimposition)
  add_test(NAME bench_superimposition_smoke
           COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:bench_superimposition>
                   --benchmark_min_time=0.0001)
  set_tests_properties(bench_superimposition_smoke PROPERTIES TIMEOUT 240
    ENVIRONMENT "KALVORA_BENCH_SMOKE=1;LIBGL_ALWAYS_SOFTWARE=1;QT_QPA_PLATFORM=xcb;QSG_RENDER_LOOP=basic;KALVORA_BUILD_DIR=${CMAKE_BINARY_DIR}")
endif()
