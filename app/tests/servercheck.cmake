kalvora_add_test(NAME test_appservercheck SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_servercheck.cpp LIBS kalvoraapp
                 ENV "KALVORA_WAIT_SERVERCHECK=150" "KALVORA_WAIT_SERVERRETRY=40" "KALVORA_WAIT_SERVERMESSAGE=400")
