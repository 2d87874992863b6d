# The morph player filled as the superimposition fills it: playback, steps,
# search bounds, and the export of its frames through a recording ffmpeg.
kalvora_add_test(NAME test_morphingdialog GL SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_morphingdialog.cpp
                 LIBS kalvoramorphing kalvora_modaldriver ENV "LC_ALL=C")
target_include_directories(test_morphingdialog PRIVATE ${CMAKE_SOURCE_DIR}/common/data/videoencoder/tests)
