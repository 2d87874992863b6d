kalvora_add_test(NAME test_app_tabpage
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tabpage.cpp
  LIBS kalvoraapp)
