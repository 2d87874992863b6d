# Preloaded into the probe to make large allocations fail.
add_library(dicomwrapper_failalloc SHARED ${CMAKE_CURRENT_LIST_DIR}/failalloc.cpp)
set_target_properties(dicomwrapper_failalloc PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})

kalvora_add_test(NAME test_dicomimage
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomimage.cpp ${CMAKE_CURRENT_LIST_DIR}/dicomfixtures.h
  LIBS dicomwrapper Qt5::Gui
  ENV "KALVORA_FAILALLOC=$<TARGET_FILE:dicomwrapper_failalloc>")
add_dependencies(test_dicomimage dicomwrapper_failalloc kpdicomprobe)
