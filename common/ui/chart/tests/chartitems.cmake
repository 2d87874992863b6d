# Chart items: tracker, lines, image and text boxes, labels and their text functions.
kalvora_add_test(NAME test_chartitems SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chartitems.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/chartfixture.h LIBS chartui ENV "LC_ALL=C")
target_include_directories(test_chartitems PRIVATE ${CMAKE_CURRENT_LIST_DIR})
