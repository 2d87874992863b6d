# The editor's start-up beside the main program's, both real programs under
# Xvfb against the stand-in; CTest runs it once as a smoke pass.
add_executable(bench_formulary_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_link_libraries(bench_formulary_startup PRIVATE formularyapp kalvora_testsupport)
target_include_directories(bench_formulary_startup PRIVATE ${CMAKE_SOURCE_DIR}/app/tests)
set_target_properties(bench_formulary_startup PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
add_dependencies(bench_formulary_startup Kalvora formulary KalvoraAuthClientSetup)
kalvora_warnings(bench_formulary_startup)
add_test(NAME bench_formulary_startup_smoke
         COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:bench_formulary_startup> --runs 1)
set_tests_properties(bench_formulary_startup_smoke PROPERTIES TIMEOUT 300 ENVIRONMENT
  "KALVORA_BENCH_SMOKE=1;LIBGL_ALWAYS_SOFTWARE=1;QT_QPA_PLATFORM=xcb;KALVORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};KALVORA_BUILD_DIR=${CMAKE_BINARY_DIR};KALVORA_TESTDATA_DIR=${CMAKE_SOURCE_DIR}/testdata")

# The import of a generated large exchange file beside a plain client's
# creations; CTest runs it once at a tenth of the size as a smoke pass.
add_executable(bench_formulary_import ${CMAKE_CURRENT_LIST_DIR}/bench_import.cpp)
target_link_libraries(bench_formulary_import PRIVATE formularydata kalvora_testsupport)
set_target_properties(bench_formulary_import PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
kalvora_warnings(bench_formulary_import)
add_test(NAME bench_formulary_import_smoke COMMAND $<TARGET_FILE:bench_formulary_import> --scale 0.1)
set_tests_properties(bench_formulary_import_smoke PROPERTIES TIMEOUT 300 ENVIRONMENT
  "KALVORA_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen;KALVORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};KALVORA_BUILD_DIR=${CMAKE_BINARY_DIR};KALVORA_TESTDATA_DIR=${CMAKE_SOURCE_DIR}/testdata")
