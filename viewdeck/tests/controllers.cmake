kalvora_add_test(NAME test_viewdeck_controllers
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_controllers.cpp
  LIBS viewdeck)
