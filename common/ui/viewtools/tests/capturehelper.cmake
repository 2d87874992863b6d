# Storing captures in a recordset and the recordset line of a view, against
# the imaging server stand-in (the view under Xvfb).
kalvora_add_test(NAME test_uifx_capturehelper GL SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_capturehelper.cpp
                 LIBS uifxviewtools kalvora_modaldriver Qt5::QuickWidgets
                 ENV QSG_RENDER_LOOP=basic)
target_include_directories(test_uifx_capturehelper PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
# A capture's store killed for real while the stand-in holds one of its
# steps, finished by the outbox after the restart.
kalvora_add_test(NAME test_uifx_capturekilled SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_capturekilled.cpp
                 LIBS uifxviewtools kalvora_modaldriver TIMEOUT 300)
target_include_directories(test_uifx_capturekilled PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
