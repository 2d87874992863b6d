kalvora_add_test(NAME test_quickparts_overlayspline
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_overlayspline.cpp
  LIBS quickparts Qt5::Quick)
