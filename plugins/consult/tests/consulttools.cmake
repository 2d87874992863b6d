# The Consult tab's tools under Xvfb with Mesa against the stand-in: pointer,
# shortcuts, the views' menu, saving a view as a content, captures.
kalvora_add_test(NAME test_consulttools GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_consulttools.cpp ${CMAKE_CURRENT_LIST_DIR}/consultstandin.h
          ${CMAKE_CURRENT_LIST_DIR}/consulttabfixture.h
          ${CMAKE_SOURCE_DIR}/plugins/patient/tests/patienttabfixture.h
          ${CMAKE_CURRENT_SOURCE_DIR}/cbriefing.cpp ${CMAKE_CURRENT_SOURCE_DIR}/cbriefing.h
  LIBS consultcore kalvora_modaldriver
  ENV QSG_RENDER_LOOP=basic "KALVORA_WAIT_REQUEST=4000"
  TIMEOUT 300)
target_include_directories(test_consulttools PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests
                           ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/core)
