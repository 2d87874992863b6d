# The calendar views, their canvases, schedule items and the small month
# calendars, offscreen.
kalvora_add_test(NAME test_practicecalendar SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_practicecalendar.cpp
                 LIBS practicecore)
