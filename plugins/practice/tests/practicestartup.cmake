# The practice tab's start-up against a clinic server (the recording loopback
# server, holding the clinic's records) that answers one of its reads badly.
kalvora_add_test(NAME test_practicestartup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_practicestartup.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
          ${CMAKE_CURRENT_SOURCE_DIR}/crosterly.cpp ${CMAKE_CURRENT_SOURCE_DIR}/crosterly.h
  LIBS practicecore kalvora_modaldriver
  ENV "KALVORA_WAIT_REQUEST=4000" "KALVORA_WAIT_LIST=4000"
  TIMEOUT 240)
target_include_directories(test_practicestartup PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
