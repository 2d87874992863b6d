if(TARGET uifxshared)
  kalvora_add_test(NAME test_uifx_viewhelpers GL
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_viewhelpers.cpp
    LIBS uifxshared kalvora_layoutcheck
    ENV QSG_RENDER_LOOP=basic)
endif()
