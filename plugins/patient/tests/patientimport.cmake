# The patient import against the imaging server stand-in: packages made by
# the export (re-packed or made hostile with Python's zipfile), the password
# dialog, the chart-number check and the new-patient upload read back
# through the requests; fifty damaged packages opened one after the other; an
# import or a merge killed (SIGKILL) between its steps, finished after a restart.
kalvora_add_test(NAME test_patientimport
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientimport.cpp ${CMAKE_CURRENT_LIST_DIR}/patienttabfixture.h
  LIBS patientcore kalvora_modaldriver kalvora_layoutcheck
  ENV "KALVORA_WAIT_REQUEST=8000"
  TIMEOUT 600)
