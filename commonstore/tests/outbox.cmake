# The outbox of unsent work against the imaging server stand-in.
kalvora_add_test(NAME test_outbox SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_outbox.cpp ${CMAKE_CURRENT_LIST_DIR}/standinclinic.h
                 LIBS commonstore restclient TIMEOUT 300)
# Saves of several steps whose program is killed (SIGKILL) while the stand-in
# holds a step's request, then started again on the same folders.
kalvora_add_test(NAME test_outbox_killed SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_outbox_killed.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/standinclinic.h LIBS commonstore restclient TIMEOUT 300)
