kalvora_add_test(NAME test_practicerequests SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_practicerequests.cpp LIBS restclient)
