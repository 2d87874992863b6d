# The patient tab end to end: the plug-in object against the imaging server
# stand-in, and the exact wire of its searches against the recording server.
kalvora_add_test(NAME test_patienttab
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patienttab.cpp ${CMAKE_CURRENT_LIST_DIR}/patienttabfixture.h
          ${CMAKE_CURRENT_SOURCE_DIR}/cchartroom.cpp ${CMAKE_CURRENT_SOURCE_DIR}/cchartroom.h
  LIBS patientcore kalvora_modaldriver
  ENV "KALVORA_WAIT_PATIENTSEARCH=1500" "KALVORA_WAIT_CHARTNOSEARCH=1500" "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
