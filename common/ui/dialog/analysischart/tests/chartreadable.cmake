# The demo clinic's analysis charts under Xvfb against the imaging server
# stand-in: every text readable on screen, printed and exported (pdftotext).
kalvora_add_test(NAME test_chartreadable GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chartreadable.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
  LIBS kalvoraanalysischart kalvora_layoutcheck
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 300)
target_include_directories(test_chartreadable PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
