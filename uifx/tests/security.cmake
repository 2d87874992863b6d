# Feature security, the security-code dialog and audit events, against a
# recording loopback server.
kalvora_add_test(NAME test_uifx_security
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_security.cpp
  LIBS uifx Qt5::Network
  ENV "KALVORA_WAIT_BLOCKINGCALL=3000")
