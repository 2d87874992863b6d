# Data objects against the imaging server stand-in, end to end.
kalvora_add_test(NAME test_standin_endtoend SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_standin_endtoend.cpp
                 LIBS commonstore TIMEOUT 300)
