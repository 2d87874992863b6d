# The plug-in base, loaded the way the host loads it: a real plug-in file.
add_library(uifxProbePlugin MODULE
  ${CMAKE_CURRENT_LIST_DIR}/probeplugin/cuifxprobeplugin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/probeplugin/cuifxprobeplugin.h)
target_link_libraries(uifxProbePlugin PRIVATE uifx)
set_target_properties(uifxProbePlugin PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
kalvora_warnings(uifxProbePlugin)

kalvora_add_test(NAME test_uifx_plugin
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_plugin.cpp
  LIBS uifx kalvora_modaldriver)
target_compile_definitions(test_uifx_plugin PRIVATE UIFX_PROBE_PLUGIN="$<TARGET_FILE:uifxProbePlugin>")
add_dependencies(test_uifx_plugin uifxProbePlugin)
