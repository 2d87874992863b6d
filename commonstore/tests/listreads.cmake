# The lists a patient or the clinic shows and edits, read from the recording
# server: a reply without its list, or with other types, is a failure.
kalvora_add_test(NAME test_listreads SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_listreads.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/serverfixture.h LIBS commonstore)
