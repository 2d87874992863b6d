# The Analysis settings page, offscreen.
kalvora_add_test(NAME test_appsettingpageanalysis SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settingpageanalysis.cpp
                 LIBS kalvoraapp kalvora_modaldriver)
