kalvora_add_test(NAME test_rs_thumbnails
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rs_thumbnails.cpp ${CMAKE_CURRENT_LIST_DIR}/rsfixture.h
  LIBS commonstore restclient programfolders)

# The picture walker beside the decode, and a comment-flood thumbnail package
# as it loads (processor time, the UI thread's longest stall); CTest runs it
# once as a smoke pass.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_picturewalk ${CMAKE_CURRENT_LIST_DIR}/bench_picturewalk.cpp)
  target_link_libraries(bench_picturewalk PRIVATE commonstore uifxcore dicomwrapper benchmark::benchmark Qt5::Gui)
  target_include_directories(bench_picturewalk PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
  set_target_properties(bench_picturewalk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_picturewalk)
  add_dependencies(bench_picturewalk kalvora-decode)
  add_test(NAME bench_picturewalk_smoke COMMAND bench_picturewalk --benchmark_min_time=0.0001)
  set_tests_properties(bench_picturewalk_smoke PROPERTIES TIMEOUT 300 ENVIRONMENT "KALVORA_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen")
endif()
