# Analysis charts: template loading, the maker's tables and captions, result
# graphs, PDF, image and CSV output, printing into a PDF file.
kalvora_add_test(NAME test_analysischart SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_analysischart.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/chartfixture.h LIBS chartui
                 ENV "LC_ALL=C" "KALVORA_WAIT_TRANSFER=2000" "KALVORA_WAIT_LIST=2000")
target_include_directories(test_analysischart PRIVATE ${CMAKE_CURRENT_LIST_DIR})
