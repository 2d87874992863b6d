# The machine-wide CA folder against the recording HTTPS server.
kalvora_add_test(NAME test_apptrustedcas SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_trustedcas.cpp LIBS kalvoraapp)
