# The practice settings page against the imaging server stand-in and a silent listener.
kalvora_add_test(NAME test_appsettingpagepractice SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settingpagepractice.cpp
                 LIBS kalvoraapp kalvora_modaldriver
                 ENV "KALVORA_WAIT_LIST=1500")
# The page's OK killed while a step is held, finished by the restart.
kalvora_add_test(NAME test_appsettingpracticekilled SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settingpracticekilled.cpp
                 LIBS kalvoraapp kalvora_modaldriver)
