# The Consult tab under Xvfb with Mesa against the stand-in's demo catalogue;
# the plug-in file itself is loaded as a shared object.
kalvora_add_test(NAME test_consulttab GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_consulttab.cpp ${CMAKE_CURRENT_LIST_DIR}/consultstandin.h
          ${CMAKE_CURRENT_LIST_DIR}/consulttabfixture.h
          ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
          ${CMAKE_CURRENT_SOURCE_DIR}/cbriefing.cpp ${CMAKE_CURRENT_SOURCE_DIR}/cbriefing.h
  LIBS consultcore kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
target_include_directories(test_consulttab PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests
                           ${CMAKE_CURRENT_SOURCE_DIR})
add_dependencies(test_consulttab ConsultPlugin)
target_compile_definitions(test_consulttab PRIVATE "KALVORA_PLUGIN_DIR=\"${KALVORA_PLUGIN_DIR}\"")
