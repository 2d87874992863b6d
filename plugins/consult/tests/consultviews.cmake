# The Consult tab's views under Xvfb with Mesa against the stand-in: videos,
# 3D photos, patient images, maximising, deleted images, the layout dialog.
kalvora_add_test(NAME test_consultviews GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_consultviews.cpp ${CMAKE_CURRENT_LIST_DIR}/consultstandin.h
          ${CMAKE_CURRENT_LIST_DIR}/consulttabfixture.h
          ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
          ${CMAKE_CURRENT_SOURCE_DIR}/cbriefing.cpp ${CMAKE_CURRENT_SOURCE_DIR}/cbriefing.h
  LIBS consultcore kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 300)
target_include_directories(test_consultviews PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests
                           ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/core)
