kalvora_add_test(NAME test_skin
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_skin.cpp
                 LIBS Qt5::Widgets kalvora_layoutcheck)
add_dependencies(test_skin skin_natural)
