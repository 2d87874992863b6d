if(TARGET uifxshared)
  kalvora_add_test(NAME test_uifx_imagefiles
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_imagefiles.cpp
    LIBS uifxshared Qt5::Gui)
endif()
