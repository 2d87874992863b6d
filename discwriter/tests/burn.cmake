kalvora_add_test(NAME test_discwriter_burn SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_burn.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/kpmessagewatcher.h LIBS discwritercore ${CMAKE_DL_LIBS})
add_dependencies(test_discwriter_burn discburner)
