# The analysis chart window under Xvfb against the imaging server stand-in's
# demo clinic (the analysed image is a Qt Quick scene); run from the isolated
# program folder, whose setting folder the chart options are saved into.
kalvora_add_test(NAME test_analysischartdialog GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_analysischartdialog.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
         
  LIBS kalvoraanalysischart kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
target_include_directories(test_analysischartdialog PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests ${CMAKE_SOURCE_DIR}/app/tests)
