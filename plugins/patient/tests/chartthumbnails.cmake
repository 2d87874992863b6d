# The chart editor's thumbnail tree and its delegate.
kalvora_add_test(NAME test_chartthumbnails SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chartthumbnails.cpp LIBS patientcore)
