# Bounds on outside data: nesting depth, and decoded sizes in the probe run
# under a limit on its virtual memory.
kalvora_add_test(NAME test_dicombounds
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicombounds.cpp ${CMAKE_CURRENT_LIST_DIR}/dicomfixtures.h
  LIBS dicomwrapper)
add_dependencies(test_dicombounds kpdicomprobe)
