kalvora_add_test(NAME test_uifx_segmentbox
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_segmentbox.cpp
  LIBS uifxcore)
