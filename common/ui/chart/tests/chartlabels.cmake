# Chart labels: filling and masking, and the one doctors and one practice
# request per chart manager against the recording loopback server.
kalvora_add_test(NAME test_chartlabels SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chartlabels.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/chartfixture.h LIBS chartui
                 ENV "LC_ALL=C" "KALVORA_WAIT_TRANSFER=600" "KALVORA_WAIT_LIST=600" "KALVORA_WAIT_REQUEST=5000")
target_include_directories(test_chartlabels PRIVATE ${CMAKE_CURRENT_LIST_DIR})
