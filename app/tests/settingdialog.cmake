# The settings dialog frame against the imaging server stand-in.
kalvora_add_test(NAME test_appsettingdialog SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settingdialog.cpp
                 LIBS kalvoraapp kalvora_modaldriver Qt5::Xml ENV "KALVORA_WAIT_RACES=5000")
