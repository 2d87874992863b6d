# The patient tab's control-panel items and helpers, offscreen.
kalvora_add_test(NAME test_patientitems
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientitems.cpp ${CMAKE_CURRENT_LIST_DIR}/patienttabfixture.h
  LIBS patientcore kalvora_layoutcheck
  ENV "KALVORA_SCREEN_KEYBOARD=${CMAKE_SOURCE_DIR}/platform/screenkeyboard/tests/stubkeyboard.sh")
