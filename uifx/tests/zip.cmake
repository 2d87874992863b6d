kalvora_add_test(NAME test_uifx_zip
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zip.cpp
  LIBS uifxcore)
