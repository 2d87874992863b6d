# The Environment settings page against the imaging server stand-in and the SMTP stand-in.
kalvora_add_test(NAME test_appsettingpageenvironment SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settingpageenvironment.cpp
                 LIBS kalvoraapp kalvora_modaldriver kalvora_mailstandins
                 ENV "KALVORA_WAIT_RACES=5000")
