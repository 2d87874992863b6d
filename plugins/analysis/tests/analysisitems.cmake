# The analysis tab's control-panel items offscreen.
kalvora_add_test(NAME test_analysisitems
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_analysisitems.cpp ${CMAKE_CURRENT_LIST_DIR}/analysisfixture.h
  LIBS analysisitems)
# The superimposition set against the imaging server stand-in and the
# recording server; the loop timers shortened through the named waits.
kalvora_add_test(NAME test_superimpositionlandmarks
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_superimpositionlandmarks.cpp ${CMAKE_CURRENT_LIST_DIR}/analysisfixture.h
  LIBS analysisitems kalvora_modaldriver
  ENV "KALVORA_WAIT_SYNCCALL=400" "KALVORA_WAIT_REQUEST=5000")
