# The outbox of unsent work against the imaging server stand-in.
kalvora_add_test(NAME test_outbox SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_outbox.cpp ${CMAKE_CURRENT_LIST_DIR}/standinclinic.h
                 LIBS commonstore restclient TIMEOUT 300)
