# The simulation tab under Xvfb with Mesa against the imaging server stand-in's
# demo clinic; the plug-in file itself is loaded as a shared object.
kalvora_add_test(NAME test_simulationtab GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_simulationtab.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
          ${CMAKE_CURRENT_SOURCE_DIR}/cforecaster.cpp ${CMAKE_CURRENT_SOURCE_DIR}/cforecaster.h
  LIBS forecaster kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 420)
target_include_directories(test_simulationtab PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
add_dependencies(test_simulationtab VTOSTOPlugin)
target_compile_definitions(test_simulationtab PRIVATE "KALVORA_PLUGIN_DIR=\"${KALVORA_PLUGIN_DIR}\"")
