# The editor's main window on the demo clinic at its opening and minimum
# sizes, through the layout check.
kalvora_add_test(NAME test_formulary_editorlayout SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_editorlayout.cpp
                 LIBS formularyapp kalvora_modaldriver kalvora_layoutcheck)
target_include_directories(test_formulary_editorlayout PRIVATE ${CMAKE_SOURCE_DIR}/app/tests)
