kalvora_add_test(NAME test_dicomtablekeywords
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomtablekeywords.cpp
  LIBS dicomwrapper)
