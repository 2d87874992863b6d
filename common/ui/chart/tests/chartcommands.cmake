# The chart manager's output and editing commands: PDF pages and orientation
# checked with poppler-utils, thumbnails, drawing-mode toggles, box setters.
kalvora_add_test(NAME test_chartcommands SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chartcommands.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/chartfixture.h LIBS chartui ENV "LC_ALL=C")
target_include_directories(test_chartcommands PRIVATE ${CMAKE_CURRENT_LIST_DIR})
