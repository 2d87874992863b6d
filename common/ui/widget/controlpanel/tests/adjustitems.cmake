# Image adjustment, analysis selection and chart page items, offscreen.
kalvora_add_test(NAME test_adjustitems SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_adjustitems.cpp
                 LIBS kalvoracontrolpanel)
