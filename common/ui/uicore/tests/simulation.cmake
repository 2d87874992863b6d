# The shared simulation UI core through a small concrete core, under Xvfb
# with Mesa, against the imaging server stand-in and a recording server.
kalvora_add_test(NAME test_simulationuicore GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_simulationuicore.cpp
  LIBS uicore kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=3000"
  TIMEOUT 240)
target_include_directories(test_simulationuicore PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
