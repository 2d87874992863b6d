# The patient tab's workspace: information, chart list, thumbnail frame and
# the recordset and timeline views against the imaging server stand-in, and
# failures and chart lists against the recording server.
kalvora_add_test(NAME test_patientworkspace
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientworkspace.cpp ${CMAKE_CURRENT_LIST_DIR}/patienttabfixture.h
  LIBS patientcore kalvora_modaldriver
  ENV "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
# A simulation's deletion from the thumbnails killed (SIGKILL) while the
# stand-in holds a step's request, then started again on the same folders.
kalvora_add_test(NAME test_patientkilled SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientkilled.cpp
                 LIBS patientcore TIMEOUT 300)
