# The export thread and helper: real encodes copied to the chosen place, the
# progress text, encoder and copy failures, cancelling a hanging ffmpeg, and
# the frame folder's safe form.
kalvora_add_test(NAME test_videoexport SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_videoexport.cpp
                 LIBS kalvoravideoexport kalvora_modaldriver ENV "LC_ALL=C")
target_include_directories(test_videoexport PRIVATE ${CMAKE_SOURCE_DIR}/common/data/videoencoder/tests)
