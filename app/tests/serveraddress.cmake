# Web server address, reachability check and version check.
kalvora_add_test(NAME test_appserveraddress SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_serveraddress.cpp LIBS kalvoraapp
                 ENV "KALVORA_WAIT_BLOCKINGCALL=3000")
