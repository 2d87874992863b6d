kalvora_add_test(NAME test_quickparts_overlaymeasure
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_overlaymeasure.cpp
  LIBS quickparts Qt5::Quick)
