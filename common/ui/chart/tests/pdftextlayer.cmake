# The chart PDF's text layer: names in CJK ideographs read back as written.
kalvora_add_test(NAME test_pdftextlayer SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_pdftextlayer.cpp LIBS chartui
                 ENV "LC_ALL=C.UTF-8")
