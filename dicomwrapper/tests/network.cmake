# The network client against DCMTK's storescp, a silent listener and a status peer, all on loopback.
kalvora_add_test(NAME test_dicomnetwork
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomnetwork.cpp ${CMAKE_CURRENT_LIST_DIR}/dicomfixtures.h
  LIBS dicomwrapper kalvora_dicompeer Qt5::Network
  TIMEOUT 240)
add_dependencies(test_dicomnetwork kpdicomscu)
