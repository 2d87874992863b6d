# The patient chart scene offscreen: templates, insertion, menus, keys,
# drawing, formatting, and print and PDF output checked with poppler-utils.
kalvora_add_test(NAME test_patientchartscene SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientchartscene.cpp
                 LIBS patientcore kalvora_modaldriver ENV "LC_ALL=C" "KALVORA_WAIT_TRANSFER=3000"
                 "KALVORA_WAIT_REQUEST=2000" TIMEOUT 180)
