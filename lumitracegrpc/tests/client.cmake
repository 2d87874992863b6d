kalvora_add_test(NAME test_lumitracegrpc_client
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_client.cpp
  LIBS lumitracegrpc Qt5::Concurrent Qt5::Gui
  ENV "KALVORA_WAIT_TRACINGCALL=20000")
