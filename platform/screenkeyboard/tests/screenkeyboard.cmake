# The on-screen keyboard layer with a stub program that writes its process id.
kalvora_add_test(NAME test_screenkeyboard SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_screenkeyboard.cpp
                 LIBS screenkeyboard
                 ENV "KALVORA_SCREEN_KEYBOARD=${CMAKE_CURRENT_LIST_DIR}/stubkeyboard.sh")
