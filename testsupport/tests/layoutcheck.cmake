# The layout check finds each kind of fault in a small window and nothing in a sound one.
kalvora_add_test(NAME test_layoutcheck GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_layoutcheck.cpp
  LIBS kalvora_layoutcheck quickparts)
