# Face-photo landmarks: the shipped list, the cephalogram conversion, the
# detection image, the detector's result file and runs of a recording detector.
kalvora_add_test(NAME test_photolandmarks SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photolandmarks.cpp
                 LIBS kalvoraphoto3d)
# The guide and landmark list items and the tool bar.
kalvora_add_test(NAME test_photo3dwidgets SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo3dwidgets.cpp
                 LIBS kalvoraphoto3d)
# The fitting worker with the real face library, and the package.
kalvora_add_test(NAME test_photo3dcreate SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo3dcreate.cpp
                 LIBS kalvoraphoto3d facekit)
# Storing a created 3D photo on the imaging server stand-in and reading its
# points back; refusals from the recording server.
kalvora_add_test(NAME test_photo3dstore SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo3dstore.cpp
                 LIBS kalvoraphoto3d TIMEOUT 240)
# The preview dialog under Xvfb with Mesa.
kalvora_add_test(NAME test_photo3dpreview GL SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo3dpreview.cpp
                 LIBS kalvoraphoto3d ENV QSG_RENDER_LOOP=basic)
# The demo clinic's frontal photo on the stand-in, with the real landmark detector.
kalvora_add_test(NAME test_photo3ddemo SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo3ddemo.cpp
                 LIBS kalvoraphoto3d ENV "POINTFINDER_PROGRAM=$<TARGET_FILE:pointfinder>")
add_dependencies(test_photo3ddemo pointfinder)
# The demo clinic's 3D photo visit end to end: the real detector beside the
# program, the real face library, the preview and the stored "Photo_3D".
kalvora_add_test(NAME test_photo3ddemovisit GL TIMEOUT 900
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo3ddemovisit.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
  LIBS kalvoraphoto3d kalvora_modaldriver ENV "POINTFINDER_PROGRAM=$<TARGET_FILE:pointfinder>")
target_include_directories(test_photo3ddemovisit PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
add_dependencies(test_photo3ddemovisit pointfinder)
# A created 3D photo's store killed for real while the stand-in holds one of
# its steps, finished by the outbox after the restart.
kalvora_add_test(NAME test_photo3dkilled SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo3dkilled.cpp
                 LIBS kalvoraphoto3d TIMEOUT 300)
target_include_directories(test_photo3dkilled PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
