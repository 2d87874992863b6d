kalvora_add_test(NAME test_quickparts_overlaygeometry
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_overlaygeometry.cpp
  LIBS quickparts Qt5::Quick)
