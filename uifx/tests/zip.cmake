kalvora_add_test(NAME test_uifx_zip
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zip.cpp ${CMAKE_CURRENT_LIST_DIR}/logcapture.h
  LIBS uifxcore)
