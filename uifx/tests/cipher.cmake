kalvora_add_test(NAME test_uifx_cipher
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_cipher.cpp
  LIBS uifxcore)
