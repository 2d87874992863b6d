# 3D photos in the viewer tab under Xvfb with Mesa against the imaging server
# stand-in's 3D photo visit: a thumbnail dragged onto a tile, and the
# reference-line mode over a 3D view.
kalvora_add_test(NAME test_viewer3d GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_viewer3d.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
          ${CMAKE_CURRENT_SOURCE_DIR}/clightbox.cpp ${CMAKE_CURRENT_SOURCE_DIR}/clightbox.h
  LIBS lightbox
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 240)
target_include_directories(test_viewer3d PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
