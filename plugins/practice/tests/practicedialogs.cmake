# The appointment and clinic-schedule dialogs against the imaging server
# stand-in: what they show, what they refuse, and the records a series
# change leaves on the server, also when any of its requests is refused.
kalvora_add_test(NAME test_practicedialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_practicedialogs.cpp
                 LIBS practicecore kalvora_modaldriver ENV "KALVORA_WAIT_LIST=4000" "KALVORA_WAIT_REQUEST=4000" TIMEOUT 480)
# A series split killed for real (SIGKILL) while the stand-in holds one of
# its requests, then started again on the same folders: finished once.
kalvora_add_test(NAME test_practicekilled SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_practicekilled.cpp
                 ${CMAKE_SOURCE_DIR}/commonstore/tests/standinclinic.h LIBS practicecore TIMEOUT 300)
target_include_directories(test_practicekilled PRIVATE ${CMAKE_SOURCE_DIR}/commonstore/tests)
