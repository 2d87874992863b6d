kalvora_add_test(NAME test_quickparts_overlayannotations
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_overlayannotations.cpp
  LIBS quickparts Qt5::Quick)
