kalvora_add_test(NAME test_analyzing_tagoverlays
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tagoverlays.cpp
          ${CMAKE_CURRENT_LIST_DIR}/analysistestdata.cpp
          ${CMAKE_CURRENT_LIST_DIR}/analysistestsettings.cpp
  LIBS analyzing)
