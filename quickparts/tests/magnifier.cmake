kalvora_add_test(NAME test_quickparts_magnifier GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_magnifier.cpp
  LIBS quickparts Qt5::Quick Qt5::Qml
  ENV QSG_RENDER_LOOP=basic)
