kalvora_add_test(NAME test_app_quicksettings
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_quicksettings.cpp ${CMAKE_CURRENT_LIST_DIR}/discoveryresponder.h
          ${CMAKE_CURRENT_LIST_DIR}/isolatedtestmain.h
  LIBS kalvoraapp kalvora_modaldriver
  ENV "KALVORA_WAIT_SERVERSEARCH=300")
