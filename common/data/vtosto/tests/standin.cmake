kalvora_add_test(NAME test_vtosto_standin
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vtostostandin.cpp
  LIBS vtosto)
