# The layout lists of the viewer and the designer, offscreen.
kalvora_add_test(NAME test_layoutlist SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_layoutlist.cpp
                 LIBS kalvoracontrolpanel kalvora_modaldriver)
