# Chart items: tracker, lines, image and text boxes, labels and their text functions.
kalvora_add_test(NAME test_chartitemkinds SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chartitemkinds.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/chartfixture.h LIBS chartui ENV "LC_ALL=C")
target_include_directories(test_chartitemkinds PRIVATE ${CMAKE_CURRENT_LIST_DIR})
