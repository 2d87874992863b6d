# The create requests of the web server when an answer is lost: each finds its first attempt.
kalvora_add_test(NAME test_createrequests SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_createrequests.cpp LIBS restclient)
