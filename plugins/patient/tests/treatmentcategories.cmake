# Treatment categories: the item, the pick dialog and the setting dialog with
# its model, against the imaging server stand-in and the recording server.
kalvora_add_test(NAME test_patientcategories SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_treatmentcategories.cpp
                 LIBS patientcore kalvora_modaldriver
                 ENV "LC_ALL=C" "KALVORA_WAIT_CATEGORIES=1500" "KALVORA_WAIT_REQUEST=1000" TIMEOUT 180)
