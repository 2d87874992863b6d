# The 3D photo modifier with the real face library on the imaging server
# stand-in, and the morphing and comparing dialogs in 3D, under Xvfb with Mesa.
kalvora_add_test(NAME test_3dphotomodifier GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_3dphotomodifier.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
          ${CMAKE_SOURCE_DIR}/common/data/vtosto/tests/vtostofixture.h
  LIBS kalvoravtostodialogs kalvora_modaldriver facekit
  ENV QSG_RENDER_LOOP=basic "LC_ALL=C"
  TIMEOUT 300)
target_include_directories(test_3dphotomodifier PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests
                           ${CMAKE_SOURCE_DIR}/common/ui/dialog/photo3d/tests
                           ${CMAKE_SOURCE_DIR}/common/data/vtosto/tests)
