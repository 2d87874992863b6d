# The clinic's tag-file key at log-in against the recording loopback server
# answering its read badly: nothing is stored over the clinic's key.
kalvora_add_test(NAME test_clinictagkey SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_clinictagkey.cpp
                 LIBS kalvoraapp ENV "KALVORA_WAIT_BLOCKINGCALL=3000")
