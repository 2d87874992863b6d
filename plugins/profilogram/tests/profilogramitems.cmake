# The profilogram's options item, the image item's profilogram form and the
# two outline styles, offscreen.
kalvora_add_test(NAME test_profilogramitems SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_profilogramitems.cpp
                 LIBS contourer)
