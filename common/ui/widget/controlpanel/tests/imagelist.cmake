# The image import dialog's image list item: server entries from the imaging
# server stand-in, day panes and filters, and local folders made in the test.
kalvora_add_test(NAME test_imagelist SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_imagelist.cpp
                 LIBS kalvoracontrolpanel kalvora_modaldriver)
target_include_directories(test_imagelist PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
