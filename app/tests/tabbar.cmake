kalvora_add_test(NAME test_app_tabbar
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tabbar.cpp
  LIBS kalvoraapp)
