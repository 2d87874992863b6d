kalvora_add_test(NAME test_tagbridge_xml
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tagxml.cpp ${CMAKE_CURRENT_LIST_DIR}/tagtestsupport.h
  LIBS tagbridge uifxcore Qt5::Xml)
