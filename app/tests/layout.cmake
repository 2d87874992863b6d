# The layout check over every tab, its sub-tabs and modes, with the main
# window filling screens of four sizes, on the imaging server stand-in's demo clinic.
kalvora_add_test(NAME test_layout_1280x800 GL SCREEN 1280x800x24
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_layout.cpp ${CMAKE_CURRENT_LIST_DIR}/standins.h
  LIBS kalvoraapp viewdeck kalvora_layoutcheck
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_BLOCKINGCALL=5000"
  TIMEOUT 600)
add_dependencies(test_layout_1280x800 pointfinder PatientPlugin ViewerPlugin AnalysisPlugin VTOSTOPlugin SuperimpositionPlugin
                 ProfilogramPlugin ConsultPlugin PracticePlugin)
target_compile_definitions(test_layout_1280x800 PRIVATE "KALVORA_PLUGIN_DIR=\"${KALVORA_PLUGIN_DIR}\"")
# The plug-ins share the host's classes, as with the program.
set_target_properties(test_layout_1280x800 PROPERTIES ENABLE_EXPORTS ON)
# The same program on the larger screens.
get_test_property(test_layout_1280x800 ENVIRONMENT _layout_env)
foreach(_screen 1600x1000 1920x1080 2560x1440)
  add_test(NAME test_layout_${_screen}
           COMMAND xvfb-run -a -s "-screen 0 ${_screen}x24" $<TARGET_FILE:test_layout_1280x800>)
  set_tests_properties(test_layout_${_screen} PROPERTIES TIMEOUT 600 ENVIRONMENT "${_layout_env}")
endforeach()
