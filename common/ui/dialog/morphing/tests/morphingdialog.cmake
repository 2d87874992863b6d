# The morph player: playback, steps, search bounds and the export of its frames
# through a recording ffmpeg; then filled from K0002's visits on the imaging
# server stand-in, and exported with Debian's ffmpeg checked by ffprobe.
kalvora_add_test(NAME test_morphingdialog GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_morphingdialog.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
  LIBS kalvoramorphing kalvora_modaldriver ENV "LC_ALL=C" TIMEOUT 300)
target_include_directories(test_morphingdialog PRIVATE ${CMAKE_SOURCE_DIR}/common/data/videoencoder/tests
                           ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
