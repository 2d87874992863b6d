# The tracing runner and its result reader against the tracing engine stand-in,
# and the process check of the tracing toolkit; run from the isolated program
# folder so that its setting folder is its own.
kalvora_add_test(NAME test_tracingrunner
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tracingrunner.cpp
  LIBS analysistracing
  ENV "KALVORA_WAIT_TRACINGCALL=5000")
target_include_directories(test_tracingrunner PRIVATE ${CMAKE_SOURCE_DIR}/app/tests)
# "Tracing with NIMBREL" in the tab on the demo clinic of the imaging server
# stand-in, traced by the tracing engine stand-in; run from the isolated
# program folder, whose setting folder may choose the cloud.
kalvora_add_test(NAME test_automatictracing GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_automatictracing.cpp ${CMAKE_CURRENT_LIST_DIR}/../ctracework.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../ctracework.h ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
         
  LIBS analysiscore kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000" "KALVORA_WAIT_TRACINGCALL=5000"
  TIMEOUT 240)
target_include_directories(test_automatictracing PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests
                           ${CMAKE_SOURCE_DIR}/app/tests)
set_target_properties(test_automatictracing PROPERTIES ENABLE_EXPORTS ON)
