kalvora_add_test(NAME test_dicomwriters
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomwriters.cpp ${CMAKE_CURRENT_LIST_DIR}/dicomfixtures.h
          ${CMAKE_CURRENT_LIST_DIR}/dumpcompare.h
  LIBS dicomwrapper)
kalvora_add_test(NAME test_dicommodulewriters
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicommodulewriters.cpp ${CMAKE_CURRENT_LIST_DIR}/dicomfixtures.h
          ${CMAKE_CURRENT_LIST_DIR}/dumpcompare.h
  LIBS dicomwrapper)
kalvora_add_test(NAME test_dicomimagewriters
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomimagewriters.cpp ${CMAKE_CURRENT_LIST_DIR}/dicomfixtures.h
          ${CMAKE_CURRENT_LIST_DIR}/dumpcompare.h
  LIBS dicomwrapper)
kalvora_add_test(NAME test_dicomseries
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomseries.cpp ${CMAKE_CURRENT_LIST_DIR}/dicomfixtures.h
          ${CMAKE_CURRENT_LIST_DIR}/dumpcompare.h
  LIBS dicomwrapper
  ENV "KALVORA_DICOMPROBE=$<TARGET_FILE:kpdicomprobe>")
add_dependencies(test_dicomseries kpdicomprobe)
