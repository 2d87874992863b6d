# Blocking practice-data calls against the recording server and the stand-in.
kalvora_add_test(NAME test_practices SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_practices.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/serverfixture.h LIBS commonstore)
