# The image import dialog against the imaging server stand-in and its request
# log; under Xvfb, since added X-rays and photos open the image edit dialog.
# Some 200 s alone (every picture decodes in the decode helper); room for a loaded machine.
kalvora_add_test(NAME test_imageimport SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_imageimport.cpp
                 LIBS kalvoraimageimport kalvora_modaldriver GL TIMEOUT 600)
set_tests_properties(test_imageimport PROPERTIES COST 300)
target_include_directories(test_imageimport PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests
                           ${CMAKE_SOURCE_DIR}/dicomwrapper/tests)
# The slots' context menu; under Xvfb, where the program owns its clipboard.
kalvora_add_test(NAME test_importcontextmenu GL SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_importcontextmenu.cpp
                 LIBS kalvoraimageimport kalvora_modaldriver)
target_include_directories(test_importcontextmenu PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
