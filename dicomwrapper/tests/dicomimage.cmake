# Preloaded into the probe to make large allocations fail.
add_library(dicomwrapper_failalloc SHARED ${CMAKE_CURRENT_LIST_DIR}/failalloc.cpp)
set_target_properties(dicomwrapper_failalloc PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})

kalvora_add_test(NAME test_dicomimage
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomimage.cpp ${CMAKE_CURRENT_LIST_DIR}/dicomfixtures.h
  LIBS dicomwrapper Qt5::Gui
  ENV "KALVORA_FAILALLOC=$<TARGET_FILE:dicomwrapper_failalloc>")
add_dependencies(test_dicomimage dicomwrapper_failalloc kpdicomprobe)

# The JPEG 2000 cases again with the decoder held to the calling thread.
add_test(NAME test_dicomimage_j2k_onethread
         COMMAND $<TARGET_FILE:test_dicomimage> variants jpeg2000Frames concurrentConversions)
get_test_property(test_dicomimage ENVIRONMENT _dicomimage_env)
get_test_property(test_dicomimage TIMEOUT _dicomimage_timeout)
set_tests_properties(test_dicomimage_j2k_onethread PROPERTIES TIMEOUT ${_dicomimage_timeout}
                     ENVIRONMENT "${_dicomimage_env};KALVORA_J2K_THREADS=1")
