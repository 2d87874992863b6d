kalvora_add_test(NAME test_pointfinder SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_pointfinder.cpp
                 LIBS pointfindercore Qt5::Gui
                 ENV "POINTFINDER_PROGRAM=$<TARGET_FILE:pointfinder>")
add_dependencies(test_pointfinder pointfinder)
