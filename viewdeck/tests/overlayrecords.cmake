kalvora_add_test(NAME test_viewdeck_overlayrecords
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_overlayrecords.cpp
  LIBS viewdeck)
