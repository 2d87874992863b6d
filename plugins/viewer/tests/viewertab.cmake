# The viewer tab under Xvfb with Mesa against the imaging server stand-in's
# demo clinic; the plug-in file itself is loaded as a shared object.
kalvora_add_test(NAME test_viewertab GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_viewertab.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
          ${CMAKE_CURRENT_SOURCE_DIR}/clightbox.cpp ${CMAKE_CURRENT_SOURCE_DIR}/clightbox.h
  LIBS lightbox kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
target_include_directories(test_viewertab PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
add_dependencies(test_viewertab ViewerPlugin)
target_compile_definitions(test_viewertab PRIVATE "KALVORA_PLUGIN_DIR=\"${KALVORA_PLUGIN_DIR}\"")
