# Grayscale print against DCMTK's dcmprscp and a scripted print peer, and the
# wrapper's one-call network entries, all on loopback.
kalvora_add_test(NAME test_dicomprint
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomprint.cpp ${CMAKE_CURRENT_LIST_DIR}/dicomfixtures.h
  LIBS dicomwrapper kalvora_dicompeer Qt5::Network
  TIMEOUT 300)
add_dependencies(test_dicomprint kpdicomscu)
