# The linkage file of the 3D model hand-over and the hand-over itself, against
# the imaging server stand-in, with a stub program that records its start.
kalvora_add_test(NAME test_linkagefile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_linkagefile.cpp ${CMAKE_CURRENT_LIST_DIR}/patienttabfixture.h
  LIBS patientcore kalvora_modaldriver
  TIMEOUT 120)
