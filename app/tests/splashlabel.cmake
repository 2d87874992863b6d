kalvora_add_test(NAME test_app_splashlabel
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_splashlabel.cpp
  LIBS kalvoraapp)
