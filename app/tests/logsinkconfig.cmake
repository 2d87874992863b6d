# The shipped Logsink.ini against the component names the sources log under.
kalvora_add_test(NAME test_logsinkconfig SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_logsinkconfig.cpp)
