# Fill triangulation of traced and dense outlines, and the render node's frame
# time for many lines and arcs. Built with the tests, smoke-run once by CTest,
# run by hand:
#   xvfb-run -a build/testbin/bench_shapes
#   /usr/bin/python3 quickparts/tools/bench_earcut.py   (the same outlines through earcut)
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_shapes ${CMAKE_CURRENT_LIST_DIR}/bench_shapes.cpp)
  target_link_libraries(bench_shapes PRIVATE quickparts Qt5::Quick benchmark::benchmark)
  target_include_directories(bench_shapes PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
  set_target_properties(bench_shapes PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_shapes)
  add_test(NAME bench_shapes_smoke
           COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:bench_shapes> --benchmark_min_time=0.0001)
  set_tests_properties(bench_shapes_smoke PROPERTIES TIMEOUT 240 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;QT_QPA_PLATFORM=xcb;QSG_RENDER_LOOP=basic;QML_DISABLE_DISK_CACHE=1;KALVORA_BENCH_SMOKE=1")
endif()
