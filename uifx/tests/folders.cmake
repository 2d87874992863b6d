kalvora_add_test(NAME test_uifx_folders
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_folders.cpp
  LIBS uifxcore)
