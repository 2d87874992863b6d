# The consultation data manager against the recording loopback server and the
# stand-in, and the content titles with a small compiled catalogue.
kalvora_add_test(NAME test_consultdtman SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_consultdtman.cpp
                 LIBS consultdata uifxcore)
target_include_directories(test_consultdtman PRIVATE ${CMAKE_SOURCE_DIR}/commonstore/tests)
kalvora_add_test(NAME test_consulttitles SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_consulttitles.cpp
                 LIBS consultdata uifxcore)
# A folder's save killed (SIGKILL) while the stand-in holds a step's request,
# then started again on the same folders.
kalvora_add_test(NAME test_consultkilled SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_consultkilled.cpp
                 LIBS consultdata uifxcore TIMEOUT 300)
