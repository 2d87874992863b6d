# Layout files, the visible layout list, layout entries, and the layout
# transfers against the recording loopback server and the stand-in.
kalvora_add_test(NAME test_layoutfiles
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_layoutfiles.cpp
  LIBS layoutfile commonstore restclient programfolders)
target_include_directories(test_layoutfiles PRIVATE ${CMAKE_SOURCE_DIR}/commonstore/tests)
target_compile_definitions(test_layoutfiles PRIVATE
  LAYOUT_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
# A layout's deletion killed (SIGKILL) while the stand-in holds its first
# request, then started again on the same folders.
kalvora_add_test(NAME test_layoutkilled
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_layoutkilled.cpp
  LIBS layoutfile commonstore restclient programfolders Qt5::Gui TIMEOUT 300)
target_include_directories(test_layoutkilled PRIVATE ${CMAKE_SOURCE_DIR}/commonstore/tests)
