# The View settings page against the imaging server stand-in and a closed port.
kalvora_add_test(NAME test_appsettingpageview SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settingpageview.cpp
                 LIBS kalvoraapp ENV "KALVORA_WAIT_MODALITIES=5000")
