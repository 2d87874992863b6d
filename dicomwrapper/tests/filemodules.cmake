kalvora_add_test(NAME test_dicomfilemodules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomfilemodules.cpp ${CMAKE_CURRENT_LIST_DIR}/dicomfixtures.h
          ${CMAKE_CURRENT_LIST_DIR}/dumpcompare.h
  LIBS dicomwrapper Qt5::Gui
  ENV "KALVORA_DICOMPROBE=$<TARGET_FILE:kpdicomprobe>")
add_dependencies(test_dicomfilemodules kpdicomprobe)
