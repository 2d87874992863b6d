kalvora_add_test(NAME test_uifx_registry
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_registry.cpp ${CMAKE_CURRENT_LIST_DIR}/logcapture.h
  LIBS uifxcore)
