# The one writer of files: whole or not at all, on a full disk too.
kalvora_add_test(NAME test_durablefile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_durablefile.cpp
  LIBS durablefile)
