# The simulation's morphing and comparing dialogs under Xvfb with Mesa on the
# imaging server stand-in's demo clinic, with Debian's ffmpeg and ffprobe.
kalvora_add_test(NAME test_vtostodialogs GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vtostodialogs.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
          ${CMAKE_SOURCE_DIR}/common/data/vtosto/tests/vtostofixture.h
  LIBS kalvoravtostodialogs kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "LC_ALL=C" "KALVORA_TEST_3DMORPH_EXPORT=160x120:1000"
  TIMEOUT 240)
target_include_directories(test_vtostodialogs PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests
                           ${CMAKE_SOURCE_DIR}/common/data/vtosto/tests ${CMAKE_SOURCE_DIR}/quickparts/tests)
