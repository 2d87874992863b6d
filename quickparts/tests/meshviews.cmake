kalvora_add_test(NAME test_quickparts_meshviews GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_meshviews.cpp
  LIBS quickparts logsink Qt5::Quick Qt5::Qml Qt5::3DCore Qt5::3DRender
  ENV QSG_RENDER_LOOP=basic)
add_dependencies(test_quickparts_meshviews kalvora-decode)
