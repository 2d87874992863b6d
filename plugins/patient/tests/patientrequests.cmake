# The patient, chart, schedule, file and treatment-category requests on the wire.
kalvora_add_test(NAME test_patientrequests SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientrequests.cpp LIBS patientcore)
