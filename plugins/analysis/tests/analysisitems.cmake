# The analysis tab's control-panel items offscreen.
kalvora_add_test(NAME test_analysisitems
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_analysisitems.cpp ${CMAKE_CURRENT_LIST_DIR}/analysisfixture.h
  LIBS analysisitems)
# The superimposition set against the imaging server stand-in and the
# recording server; the loop timers shortened through the named waits.
kalvora_add_test(NAME test_superimpositionlandmarks
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_superimpositionlandmarks.cpp ${CMAKE_CURRENT_LIST_DIR}/analysisfixture.h
  LIBS analysisitems kalvora_modaldriver
  ENV "KALVORA_WAIT_SYNCCALL=400" "KALVORA_WAIT_REQUEST=5000")
# The analysis tab against the imaging server stand-in's demo clinic, with the
# plug-in object built in; the plug-in library itself is loaded as the host does.
kalvora_add_test(NAME test_analysistab GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_analysistab.cpp ${CMAKE_CURRENT_LIST_DIR}/../ctracework.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../ctracework.h ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
  LIBS analysiscore kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
target_include_directories(test_analysistab PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
add_dependencies(test_analysistab AnalysisPlugin)
set_target_properties(test_analysistab PROPERTIES ENABLE_EXPORTS ON)

# The drag step and the full evaluation in the tab; built with the tests,
# smoke-run by CTest under Xvfb.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_analysistab ${CMAKE_CURRENT_LIST_DIR}/bench_analysistab.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/../ctracework.cpp ${CMAKE_CURRENT_LIST_DIR}/../ctracework.h
                 ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h)
  target_link_libraries(bench_analysistab PRIVATE analysiscore kalvora_testsupport benchmark::benchmark)
  target_include_directories(bench_analysistab PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests
                             ${CMAKE_SOURCE_DIR}/common/data/analyzing/tests)
  set_target_properties(bench_analysistab PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR}
                        AUTOMOC ON ENABLE_EXPORTS ON)
  kalvora_warnings(bench_analysistab)
  add_test(NAME bench_analysistab_smoke
           COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:bench_analysistab> --benchmark_min_time=0.0001)
  set_tests_properties(bench_analysistab_smoke PROPERTIES TIMEOUT 180
                       ENVIRONMENT "KALVORA_BENCH_SMOKE=1;LIBGL_ALWAYS_SOFTWARE=1;QT_QPA_PLATFORM=xcb;QSG_RENDER_LOOP=basic")
endif()
