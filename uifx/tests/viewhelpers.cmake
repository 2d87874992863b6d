if(TARGET uifxshared)
  kalvora_add_test(NAME test_uifx_viewhelpers
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_viewhelpers.cpp
    LIBS uifxshared)
endif()
