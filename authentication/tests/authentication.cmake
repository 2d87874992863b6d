kalvora_add_test(NAME test_authentication SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_authentication.cpp
                 LIBS authentication serverconfig Qt5::Network
                 ENV "KALVORA_WAIT_AGENT_CONNECT_STEP=20" "KALVORA_WAIT_TOKEN=1000")
