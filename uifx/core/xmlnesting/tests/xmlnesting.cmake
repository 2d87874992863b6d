# The nesting guard of XML from outside.
kalvora_add_test(NAME test_xmlnesting
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_xmlnesting.cpp
  LIBS xmlnesting)
