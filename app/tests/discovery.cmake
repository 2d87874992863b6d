kalvora_add_test(NAME test_app_discovery
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_discovery.cpp ${CMAKE_CURRENT_LIST_DIR}/discoveryresponder.h
          ${CMAKE_CURRENT_LIST_DIR}/isolatedtestmain.h
  LIBS kalvoraapp kalvora_modaldriver
  ENV "KALVORA_WAIT_SERVERSEARCH=300")
