# The Others settings page, offscreen.
kalvora_add_test(NAME test_appsettingpageothers SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settingpageothers.cpp LIBS kalvoraapp)
