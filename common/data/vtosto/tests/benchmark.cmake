# Benchmark, not a test: the soft-tissue warp of a profile photograph against
# a plain frame of it; CTest runs it once on a few frames. Run under Xvfb with Mesa:
#   xvfb-run -a -s "-screen 0 1600x1200x24" build/testbin/bench_vtostowarp
find_package(Qt5 5.15 REQUIRED COMPONENTS Quick Widgets)
add_executable(bench_vtostowarp ${CMAKE_CURRENT_LIST_DIR}/bench_vtostowarp.cpp)
target_link_libraries(bench_vtostowarp PRIVATE vtosto viewdeck commonstore Qt5::Quick Qt5::Widgets)
target_include_directories(bench_vtostowarp PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
set_target_properties(bench_vtostowarp PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
kalvora_warnings(bench_vtostowarp)
add_test(NAME bench_vtostowarp_smoke COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:bench_vtostowarp>)
set_tests_properties(bench_vtostowarp_smoke PROPERTIES TIMEOUT 300 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;QT_QPA_PLATFORM=xcb;QSG_RENDER_LOOP=basic;QML_DISABLE_DISK_CACHE=1;KALVORA_BENCH_SMOKE=1")
