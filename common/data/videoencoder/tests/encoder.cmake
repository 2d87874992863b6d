# The encoder's command line and its run checks against a recording ffmpeg
# stand-in, and real encodes with Debian's ffmpeg checked by ffprobe.
kalvora_add_test(NAME test_videoencoder SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_videoencoder.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/ffmpegstandin.h LIBS kpvideoencoder Qt5::Gui Qt5::Concurrent)
target_include_directories(test_videoencoder PRIVATE ${CMAKE_CURRENT_LIST_DIR})
