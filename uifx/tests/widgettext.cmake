kalvora_add_test(NAME test_uifx_widgettext SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_widgettext.cpp LIBS uifx)
