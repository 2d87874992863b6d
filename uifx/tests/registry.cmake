kalvora_add_test(NAME test_uifx_registry
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_registry.cpp
  LIBS uifxcore)
