# The Service settings page against the recording HTTPS server (test CA).
kalvora_add_test(NAME test_appsettingpageservice SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settingpageservice.cpp
                 LIBS kalvoraapp kalvora_modaldriver
                 ENV "KALVORA_WAIT_AUTHVERIFY=1500")
