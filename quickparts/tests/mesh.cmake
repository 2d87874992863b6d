kalvora_add_test(NAME test_quickparts_mesh
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mesh.cpp
  LIBS quickparts Qt5::3DCore Qt5::3DRender)
