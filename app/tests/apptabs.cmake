# The main window with every built plug-in, loaded from its own program folder
# as the program loads them, against the imaging server stand-in's demo clinic.
kalvora_add_test(NAME test_apptabs GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_apptabs.cpp ${CMAKE_CURRENT_LIST_DIR}/standins.h
  LIBS kalvoraapp viewdeck kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_BLOCKINGCALL=5000"
  TIMEOUT 300)
add_dependencies(test_apptabs PatientPlugin ViewerPlugin AnalysisPlugin VTOSTOPlugin SuperimpositionPlugin
                 ProfilogramPlugin ConsultPlugin PracticePlugin)
target_compile_definitions(test_apptabs PRIVATE "KALVORA_PLUGIN_DIR=\"${KALVORA_PLUGIN_DIR}\"")
# The plug-ins share the host's classes, as with the program.
set_target_properties(test_apptabs PROPERTIES ENABLE_EXPORTS ON)
