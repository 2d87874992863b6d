# The patient export and the privacy export against the imaging server
# stand-in's demo clinic: the package checked with zipinfo, unzip and 7z, the
# disc writer replaced by a stub in a copy of the test program.
kalvora_add_test(NAME test_patientexport
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientexport.cpp ${CMAKE_CURRENT_LIST_DIR}/patienttabfixture.h
  LIBS patientcore kalvora_modaldriver
  ENV "KALVORA_WAIT_REQUEST=8000"
  TIMEOUT 300)
