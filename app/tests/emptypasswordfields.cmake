# The password and security-code fields of the settings pages and dialogs:
# empty, they show nothing that looks like a typed password.
kalvora_add_test(NAME test_emptypasswordfields SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_emptypasswordfields.cpp
                 LIBS kalvoraapp patientcore)
