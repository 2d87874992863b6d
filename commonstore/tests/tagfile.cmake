kalvora_add_test(NAME test_taginfo SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_taginfo.cpp LIBS commonstore)
kalvora_add_test(NAME test_tagfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tagfile.cpp LIBS commonstore)
kalvora_add_test(NAME test_tagfilemanager SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tagfilemanager.cpp LIBS commonstore)
