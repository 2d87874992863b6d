# The analysis tab's control-panel items offscreen.
kalvora_add_test(NAME test_analysisitems
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_analysisitems.cpp ${CMAKE_CURRENT_LIST_DIR}/analysisfixture.h
  LIBS analysisitems)
