# Chart data and template items against the recording loopback server and the
# imaging server stand-in.
kalvora_add_test(NAME test_chartitems SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chartitems.cpp
                 LIBS kalvoracontrolpanel)
target_include_directories(test_chartitems PRIVATE ${CMAKE_SOURCE_DIR}/commonstore/tests ${CMAKE_CURRENT_LIST_DIR})
