# The shared viewer-analysis UI core through a small concrete core, under
# Xvfb with Mesa, against the imaging server stand-in's demo patient.
kalvora_add_test(NAME test_vieweranalysisuicore GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vieweranalysisuicore.cpp
  LIBS uicore kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
target_include_directories(test_vieweranalysisuicore PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
