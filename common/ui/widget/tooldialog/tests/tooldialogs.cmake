kalvora_add_test(NAME test_tooldialogs
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tooldialogs.cpp
                 LIBS kalvoratooldialog kalvora_modaldriver kalvora_layoutcheck)
kalvora_add_test(NAME test_tooldialog_views GL
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tooldialog_views.cpp
                 LIBS kalvoratooldialog Qt5::QuickWidgets
                 ENV QSG_RENDER_LOOP=basic)
