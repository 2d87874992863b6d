kalvora_add_test(NAME test_analyzing_standardvalue
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_standardvalue.cpp
          ${CMAKE_CURRENT_LIST_DIR}/analysistestdata.cpp
          ${CMAKE_CURRENT_LIST_DIR}/analysistestsettings.cpp
  LIBS analyzing)
