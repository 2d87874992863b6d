# Speed of the import dialog with 100 images against the stand-in (run under Xvfb): the drops
# into the slots beside a plain copy, decode and scale loop, and Save beside
# curl uploads. CTest runs it on four small images as a smoke pass only, in two
# rounds: the second runs on what the first left on the stand-in.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_imageimport ${CMAKE_CURRENT_LIST_DIR}/bench_imageimport.cpp)
  target_link_libraries(bench_imageimport PRIVATE kalvoraimageimport kalvora_testsupport benchmark::benchmark Qt5::Widgets)
  target_include_directories(bench_imageimport PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
  set_target_properties(bench_imageimport PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_imageimport)
  # Under Xvfb: an added lateral photo opens the image edit dialog, which draws with OpenGL.
  add_test(NAME bench_imageimport_smoke
           COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:bench_imageimport> --runs 2)
  set_tests_properties(bench_imageimport_smoke PROPERTIES TIMEOUT 240
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1;KALVORA_BENCH_SMOKE=1;KALVORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};KALVORA_BUILD_DIR=${CMAKE_BINARY_DIR}")
  # A curl first on the PATH that sleeps 1.5 s, then uploads as asked: its
  # figure is refused and the run fails.
  add_test(NAME bench_imageimport_idlepeer
           COMMAND sh -c "d=$(mktemp -d) && trap 'rm -rf \"$d\"' EXIT && c=$(command -v curl) && printf '#!/bin/sh\\nsleep 1.5\\nexec %s \"$@\"\\n' \"$c\" > \"$d/curl\" && chmod +x \"$d/curl\" && PATH=\"$d:$PATH\" xvfb-run -a -s '-screen 0 1600x1200x24' \"$0\" --benchmark_filter=Curl/Upload 2>&1; echo exit $?"
                   $<TARGET_FILE:bench_imageimport>)
  set_tests_properties(bench_imageimport_idlepeer PROPERTIES TIMEOUT 120
    PASS_REGULAR_EXPRESSION "curl upload refused: its first request arrived [^\n]*\n(.|\n)*exit [1-9]"
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1;KALVORA_BENCH_SMOKE=1;KALVORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};KALVORA_BUILD_DIR=${CMAKE_BINARY_DIR}")
endif()
