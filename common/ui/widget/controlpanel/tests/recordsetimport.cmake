# The image import dialog's recordset list item against the recording loopback server.
kalvora_add_test(NAME test_recordsetimport SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_recordsetimport.cpp
                 LIBS kalvoracontrolpanel kalvora_modaldriver)
target_include_directories(test_recordsetimport PRIVATE ${CMAKE_SOURCE_DIR}/commonstore/tests ${CMAKE_CURRENT_LIST_DIR})
