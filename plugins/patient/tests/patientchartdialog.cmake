# The chart editor window offscreen: list, open, save and delete against the
# imaging server stand-in; refusals and a silent list against the recording server
# (the window's wait ends before the request's own time-out).
kalvora_add_test(NAME test_patientchartdialog SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientchartdialog.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/patienttabfixture.h
                 LIBS patientcore kalvora_modaldriver ENV "LC_ALL=C" "KALVORA_WAIT_TRANSFER=2500"
                 "KALVORA_WAIT_REQUEST=6000" TIMEOUT 240)
