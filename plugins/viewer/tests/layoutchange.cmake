# The layout change dialog against the imaging server stand-in's demo layouts.
kalvora_add_test(NAME test_layoutchange
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_layoutchange.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
  LIBS lightbox kalvora_modaldriver
  TIMEOUT 240)
target_include_directories(test_layoutchange PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
