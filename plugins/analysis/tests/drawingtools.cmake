# The drawing and measuring tools of the analysis and viewer tabs, each plug-in
# file loaded as the host loads it, on the imaging server stand-in's demo
# clinic under Xvfb with Mesa.
kalvora_add_test(NAME test_drawingtools GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_drawingtools.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
  LIBS uifx viewdeck settingdata kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
target_include_directories(test_drawingtools PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
add_dependencies(test_drawingtools AnalysisPlugin ViewerPlugin)
# The plug-ins take the host's copies of the framework they share with it.
set_target_properties(test_drawingtools PROPERTIES ENABLE_EXPORTS ON)
