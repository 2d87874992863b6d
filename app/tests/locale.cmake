kalvora_add_test(NAME test_app_locale
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_locale.cpp ${CMAKE_CURRENT_LIST_DIR}/isolatedtestmain.h
  LIBS kalvoraapp)
