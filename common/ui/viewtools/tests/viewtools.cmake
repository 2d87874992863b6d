# The image-tool shortcuts in a real window and the view rendering with the
# patient line swapped, under Xvfb.
kalvora_add_test(NAME test_uifx_viewtools GL SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_viewtools.cpp
                 LIBS uifxviewtools kalvora_modaldriver Qt5::QuickWidgets
                 ENV QSG_RENDER_LOOP=basic)
