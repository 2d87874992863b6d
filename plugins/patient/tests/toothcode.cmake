# The tooth code item, its outline texts and code texts, and the dental chart widget.
kalvora_add_test(NAME test_patienttoothcode SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_toothcode.cpp
                 LIBS patientcore ENV "LC_ALL=C")
