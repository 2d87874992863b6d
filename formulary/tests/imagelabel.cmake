kalvora_add_test(NAME test_formulary_imagelabel SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_imagelabel.cpp LIBS formularyui)
