kalvora_add_test(NAME test_uifx_keynames
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_keynames.cpp
  LIBS uifxcore)
