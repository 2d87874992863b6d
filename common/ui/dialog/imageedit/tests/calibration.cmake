# Run from the isolated program folder, whose setting folder the equipment
# dialog stores its last choice in.
kalvora_add_test(NAME test_calibration GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_calibration.cpp ${CMAKE_CURRENT_LIST_DIR}/imageeditfixture.h
         
  LIBS kalvoraimageedit kalvora_modaldriver Qt5::Widgets
  ENV QSG_RENDER_LOOP=basic)
target_include_directories(test_calibration PRIVATE ${CMAKE_SOURCE_DIR}/app/tests)
