# The update notifier calls the update library of platform/updater.
kalvora_optional_link(kalvoraapp PUBLIC kalvoraupdater)

kalvora_add_test(NAME test_appupdate SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_update.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/standins.h LIBS kalvoraapp
                 ENV "KALVORA_WAIT_BLOCKINGCALL=3000" "KALVORA_WAIT_UPDATE_FEED=5000")
