kalvora_add_test(NAME test_vtosto_geometry
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vtostogeometry.cpp ${CMAKE_CURRENT_LIST_DIR}/vtostofixture.h
  LIBS vtosto)
