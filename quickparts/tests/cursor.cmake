kalvora_add_test(NAME test_quickparts_cursor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_cursor.cpp
  LIBS quickparts)
