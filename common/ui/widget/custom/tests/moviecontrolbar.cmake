# The movie control bar: its form, its two states and the signals of clicks,
# slider moves and outside pause and resume.
kalvora_add_test(NAME test_moviecontrolbar SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_moviecontrolbar.cpp
                 LIBS kalvoracustomwidget)
