# The profilogram tab under Xvfb with Mesa against the imaging server
# stand-in's demo clinic; the plug-in file itself is loaded as a shared object.
kalvora_add_test(NAME test_profilogramtab GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_profilogramtab.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
          ${CMAKE_CURRENT_SOURCE_DIR}/ccontourer.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ccontourer.h
  LIBS contourer kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
target_include_directories(test_profilogramtab PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests ${CMAKE_CURRENT_SOURCE_DIR})
add_dependencies(test_profilogramtab ProfilogramPlugin)
target_compile_definitions(test_profilogramtab PRIVATE "KALVORA_PLUGIN_DIR=\"${KALVORA_PLUGIN_DIR}\"")
