# The about box, offscreen.
kalvora_add_test(NAME test_appaboutkalvora SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_aboutkalvora.cpp LIBS kalvoraapp)
