# The watchdog ticks every 200 ms here instead of every second.
kalvora_add_test(NAME test_bucketlink_watchdog SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_watchdog.cpp
                 LIBS bucketlink Qt5::Concurrent ENV "KALVORA_WAIT_S3TICK=200")
