kalvora_add_test(NAME test_imageexport_disc GL SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_imageexportdisc.cpp
                 LIBS kalvoraimageexport discwritercore ${CMAKE_DL_LIBS} TIMEOUT 240)
add_dependencies(test_imageexport_disc Discwriter discburner)
