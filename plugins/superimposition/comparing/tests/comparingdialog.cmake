# The comparing dialog under Xvfb with Mesa: its grid, its tiles and titles,
# and the Escape rule.
kalvora_add_test(NAME test_comparingdialog GL SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_comparingdialog.cpp
                 LIBS kalvoracomparing ENV "LC_ALL=C" QSG_RENDER_LOOP=basic)
