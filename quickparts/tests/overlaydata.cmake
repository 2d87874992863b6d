kalvora_add_test(NAME test_quickparts_overlaydata
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_overlaydata.cpp
  LIBS quickparts Qt5::Quick)
