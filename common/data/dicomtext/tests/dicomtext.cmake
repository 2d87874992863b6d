kalvora_add_test(NAME test_dicomtext SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dicomtext.cpp LIBS kalvoradicomtext)
