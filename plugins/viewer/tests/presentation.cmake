# Presentation mode under Xvfb with Mesa: the base view's placement, showing
# and closing, pinning, tools and patient information, and the viewer's strip
# against the imaging server stand-in.
kalvora_add_test(NAME test_presentation GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_presentation.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
  LIBS lightbox kalvora_modaldriver kalvora_layoutcheck
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
target_include_directories(test_presentation PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
