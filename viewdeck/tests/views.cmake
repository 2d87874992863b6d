kalvora_add_test(NAME test_viewdeck_views
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_views.cpp
  LIBS viewdeck)
