kalvora_add_test(NAME test_appsettingfiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settingfiles.cpp
                 LIBS kalvoraapp)
