# The patient chart maker: documents to page items and back, offscreen.
kalvora_add_test(NAME test_patientchartmaker SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientchartmaker.cpp
                 LIBS patientcore ENV "LC_ALL=C")
