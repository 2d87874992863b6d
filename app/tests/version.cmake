kalvora_add_test(NAME test_appversion SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_appversion.cpp LIBS kalvoraapp)
