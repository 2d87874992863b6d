kalvora_add_test(NAME test_uifx_translation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_translation.cpp
  LIBS uifxcore)
