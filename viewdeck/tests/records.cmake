kalvora_add_test(NAME test_viewdeck_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_records.cpp
  LIBS viewdeck Qt5::Gui)
