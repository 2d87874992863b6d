kalvora_add_test(NAME test_dicomfile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomfile.cpp ${CMAKE_CURRENT_LIST_DIR}/dicomfixtures.h
  LIBS dicomwrapper)
