# The main program run as a real program with test plug-ins in "../plugin"
# and the imaging server stand-in.
foreach(_name Patient Viewer Analysis VTOSTO)
  add_library(app${_name}TestPlugin MODULE
    ${CMAKE_CURRENT_LIST_DIR}/testplugin/ctestplugin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/testplugin/ctestplugin.h)
  target_compile_definitions(app${_name}TestPlugin PRIVATE TEST_PLUGIN_NAME="${_name}")
  target_link_libraries(app${_name}TestPlugin PRIVATE uifx)
  set_target_properties(app${_name}TestPlugin PROPERTIES
    OUTPUT_NAME ${_name}Plugin
    LIBRARY_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR}/appplugins)
  kalvora_warnings(app${_name}TestPlugin)
  list(APPEND _app_test_plugins app${_name}TestPlugin)
endforeach()

# A plug-in that cannot be loaded: it needs a symbol no library defines.
add_library(appUnresolvedTestPlugin MODULE
  ${CMAKE_CURRENT_LIST_DIR}/testplugin/ctestplugin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testplugin/ctestplugin.h)
target_compile_definitions(appUnresolvedTestPlugin PRIVATE TEST_PLUGIN_NAME="Consult" TEST_PLUGIN_UNRESOLVED)
target_link_libraries(appUnresolvedTestPlugin PRIVATE uifx)
set_target_properties(appUnresolvedTestPlugin PROPERTIES
  OUTPUT_NAME UnresolvedPlugin
  LIBRARY_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR}/appplugins)
kalvora_warnings(appUnresolvedTestPlugin)
list(APPEND _app_test_plugins appUnresolvedTestPlugin)

kalvora_add_test(NAME test_program GL
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_program.cpp
                 LIBS kalvoraapp
                 ENV "KALVORA_APP_TEST_PLUGINS=${KALVORA_TESTBIN_DIR}/appplugins")
add_dependencies(test_program Kalvora ${_app_test_plugins})
