# Patient records: the information, delete and detail-search dialogs against
# the imaging server stand-in and the recording server, and the tab's commands.
kalvora_add_test(NAME test_patientrecords
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientrecords.cpp ${CMAKE_CURRENT_LIST_DIR}/patienttabfixture.h
          ${CMAKE_CURRENT_SOURCE_DIR}/cchartroom.cpp ${CMAKE_CURRENT_SOURCE_DIR}/cchartroom.h
  LIBS patientcore kalvora_modaldriver
  ENV "KALVORA_WAIT_PATIENTSEARCH=3000" "KALVORA_WAIT_REQUEST=4000" "KALVORA_WAIT_PATIENTDIALOG=4000"
  TIMEOUT 240)
