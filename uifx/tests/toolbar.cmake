# Tool buttons, tool bars, grouped bars, tool-bar containers, the chart and
# image-edit tool bars, the patient and patient-chart tool bars and the control-panel
# item container.
kalvora_add_test(NAME test_uifx_toolbar
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_toolbar.cpp
  LIBS uifx)
