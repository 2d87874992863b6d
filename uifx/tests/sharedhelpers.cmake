if(TARGET uifxshared)
  kalvora_add_test(NAME test_uifx_sharedhelpers
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_sharedhelpers.cpp
    LIBS uifxshared)
endif()
