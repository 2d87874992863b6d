# The recordset selector against the recording loopback server.
kalvora_add_test(NAME test_recordsetitem SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_recordsetitem.cpp
                 LIBS kalvoracontrolpanel)
target_include_directories(test_recordsetitem PRIVATE ${CMAKE_SOURCE_DIR}/commonstore/tests ${CMAKE_CURRENT_LIST_DIR})
