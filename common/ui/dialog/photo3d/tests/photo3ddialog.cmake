# The creation dialog against the imaging server stand-in, with the real face library.
kalvora_add_test(NAME test_photo3ddialog GL TIMEOUT 600
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo3ddialog.cpp ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
  LIBS kalvoraphoto3d kalvora_modaldriver facekit)
target_include_directories(test_photo3ddialog PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
