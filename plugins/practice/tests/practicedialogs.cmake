# The appointment and clinic-schedule dialogs against the imaging server
# stand-in: what they show, what they refuse, and the records a series
# change leaves on the server, also when any of its requests is refused.
kalvora_add_test(NAME test_practicedialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_practicedialogs.cpp
                 LIBS practicecore kalvora_modaldriver ENV "KALVORA_WAIT_LIST=4000" "KALVORA_WAIT_REQUEST=4000" TIMEOUT 480)
