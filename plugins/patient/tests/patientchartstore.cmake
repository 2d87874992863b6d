# Patient charts fetched, read from templates and stored, against the imaging
# server stand-in and the recording server.
kalvora_add_test(NAME test_patientchartstore SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientchartstore.cpp
                 LIBS patientcore ENV "LC_ALL=C" "KALVORA_WAIT_TRANSFER=3000" "KALVORA_WAIT_REQUEST=2000"
                 TIMEOUT 180)
