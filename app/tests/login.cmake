# The log-in flow against the imaging server and web agent stand-ins.
kalvora_add_test(NAME test_applogin SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_login.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/standins.h LIBS kalvoraapp kalvora_modaldriver
                 ENV "KALVORA_WAIT_BLOCKINGCALL=3000" "KALVORA_WAIT_TOKEN_REFRESH=700" "KALVORA_WAIT_AGENT_CONNECT_STEP=100")
# The main window's start-up up to the log-in, with its message boxes answered in the test.
kalvora_add_test(NAME test_appstartup SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_startup.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/standins.h LIBS kalvoraapp kalvora_modaldriver
                 ENV "KALVORA_WAIT_BLOCKINGCALL=5000" "KALVORA_WAIT_AGENT_CONNECT_STEP=100")
