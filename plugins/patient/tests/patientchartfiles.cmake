# Patient chart documents and their XML files: golden files, round trips,
# reading rules, failed writes, the value texts and the key names.
kalvora_add_test(NAME test_patientchartfiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientchartfiles.cpp
                 LIBS patientcore ENV "LC_ALL=C")
