# The layout designer: canvas, tiles and tracker offscreen, the designer
# window against the imaging server stand-in and its request log.
kalvora_add_test(NAME test_layoutdesigner
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_layoutdesigner.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
  LIBS lightbox kalvora_modaldriver
  ENV "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
target_include_directories(test_layoutdesigner PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
