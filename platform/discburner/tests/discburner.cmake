kalvora_add_test(NAME test_discburner SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_discburner.cpp
                 LIBS discwriterinterface ${CMAKE_DL_LIBS})
add_dependencies(test_discburner discburner)
