kalvora_add_test(NAME test_formulary_registry SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_registry.cpp LIBS formularydata)
