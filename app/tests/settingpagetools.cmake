# The Tools settings page, offscreen.
kalvora_add_test(NAME test_appsettingpagetools SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settingpagetools.cpp
                 LIBS kalvoraapp kalvora_modaldriver)
