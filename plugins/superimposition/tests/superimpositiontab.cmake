# The tab under Xvfb with Mesa against the imaging server stand-in's demo
# clinic; the plug-in file itself is loaded as a shared object.
kalvora_add_test(NAME test_superimpositiontab GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_superimpositiontab.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
          ${CMAKE_CURRENT_SOURCE_DIR}/plugin/coverlayer.cpp ${CMAKE_CURRENT_SOURCE_DIR}/plugin/coverlayer.h
  LIBS overlayer kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
target_include_directories(test_superimpositiontab PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
add_dependencies(test_superimpositiontab SuperimpositionPlugin)
target_compile_definitions(test_superimpositiontab PRIVATE "KALVORA_PLUGIN_DIR=\"${KALVORA_PLUGIN_DIR}\"")
