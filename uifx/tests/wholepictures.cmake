# Pictures from outside decode whole or not at all: cut and damaged PNG and
# JPEG data are refused and logged.
kalvora_add_test(NAME test_uifx_wholepictures
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_wholepictures.cpp
  LIBS uifxcore Qt5::Gui)
