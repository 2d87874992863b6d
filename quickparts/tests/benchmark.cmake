# Fill triangulation of traced and dense outlines, and the render node's frame
# time for many lines and arcs. Built with the tests, run by hand:
#   xvfb-run -a build/testbin/bench_shapes
#   /usr/bin/python3 quickparts/tools/bench_earcut.py   (the same outlines through earcut)
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_shapes ${CMAKE_CURRENT_LIST_DIR}/bench_shapes.cpp)
  target_link_libraries(bench_shapes PRIVATE quickparts Qt5::Quick benchmark::benchmark)
  set_target_properties(bench_shapes PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_shapes)
endif()
