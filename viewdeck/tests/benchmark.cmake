# Frame time of one 2D tile with a cephalogram and its tracing against a bare
# Qt Quick Image of the same picture. Built with the tests, run by hand:
#   xvfb-run -a -s "-screen 0 1600x1200x24" build/testbin/bench_view2d
# and by CTest once on a few frames as a smoke pass.
add_executable(bench_view2d ${CMAKE_CURRENT_LIST_DIR}/bench_view2d.cpp)
target_link_libraries(bench_view2d PRIVATE kalvora_testsupport viewdeck commonstore Qt5::Quick Qt5::QuickWidgets Qt5::Widgets)
target_include_directories(bench_view2d PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
target_compile_definitions(bench_view2d PRIVATE KALVORA_BENCH_TESTDATA="${CMAKE_SOURCE_DIR}/testdata")
set_target_properties(bench_view2d PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
kalvora_warnings(bench_view2d)
add_test(NAME bench_view2d_smoke COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:bench_view2d>)
set_tests_properties(bench_view2d_smoke PROPERTIES TIMEOUT 300 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;QT_QPA_PLATFORM=xcb;QSG_RENDER_LOOP=basic;QML_DISABLE_DISK_CACHE=1;KALVORA_BENCH_SMOKE=1")

# The simulation tab's morph export (4000 ms, 24 fps, 1920 x 1080), run by hand
# and once by CTest:
#   xvfb-run -a -s "-screen 0 1600x1200x24" build/testbin/bench_morphexport
add_executable(bench_morphexport ${CMAKE_CURRENT_LIST_DIR}/bench_morphexport.cpp)
target_link_libraries(bench_morphexport PRIVATE viewdeck Qt5::Quick)
set_target_properties(bench_morphexport PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
kalvora_warnings(bench_morphexport)
add_test(NAME bench_morphexport_smoke COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:bench_morphexport>)
set_tests_properties(bench_morphexport_smoke PROPERTIES TIMEOUT 300 ENVIRONMENT "KALVORA_BENCH_SMOKE=1;LIBGL_ALWAYS_SOFTWARE=1;QT_QPA_PLATFORM=xcb;QML_DISABLE_DISK_CACHE=1")
