# Chart pages, view and manager: zoom, grid, page sizes, rendering, printing, capture.
kalvora_add_test(NAME test_chartmanager SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chartmanager.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/chartfixture.h LIBS chartui ENV "LC_ALL=C")
target_include_directories(test_chartmanager PRIVATE ${CMAKE_CURRENT_LIST_DIR})
