kalvora_add_test(NAME test_dicomimagemodules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomimagemodules.cpp ${CMAKE_CURRENT_LIST_DIR}/dicomfixtures.h
          ${CMAKE_CURRENT_LIST_DIR}/dumpcompare.h
  LIBS dicomwrapper)
