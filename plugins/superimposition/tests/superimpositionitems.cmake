# The definition requests on the recording server, the view keys and the data-set styles.
kalvora_add_test(NAME test_superimpositionrequests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_superimpositionrequests.cpp
  LIBS superimpositionitems)
# The control-panel items offscreen, on the stand-in's demo patient.
kalvora_add_test(NAME test_superimpositionitems
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_superimpositionitems.cpp
  LIBS superimpositionitems kalvora_modaldriver)
# The definition editor against the stand-in, its waits on the recording server.
kalvora_add_test(NAME test_superimpositionsetting
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_superimpositionsetting.cpp
  LIBS superimpositionitems kalvora_modaldriver)
# The alignment of tracings in a real 2D view under Xvfb.
kalvora_add_test(NAME test_superimpositionalignment GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_superimpositionalignment.cpp
  LIBS superimpositioncore
  ENV QSG_RENDER_LOOP=basic)
# A data set's regions and tooth figures drawn in its style, under Xvfb.
kalvora_add_test(NAME test_superimpositionoverlays GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_superimpositionoverlays.cpp
  LIBS superimpositioncore
  ENV QSG_RENDER_LOOP=basic)
target_include_directories(test_superimpositionoverlays PRIVATE ${CMAKE_SOURCE_DIR}/common/data/vtosto/tests)
# A tracing's manual adjustment in its cephalogram's tag.
kalvora_add_test(NAME test_superimpositionadjustment
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_superimpositionadjustment.cpp
  LIBS superimpositioncore)
# The checks before comparing and morphing.
kalvora_add_test(NAME test_superimpositionchecks
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_superimpositionchecks.cpp
  LIBS superimpositioncore kalvora_modaldriver)
# The editor's Close killed while a request is held, finished by the restart.
kalvora_add_test(NAME test_superimpositionkilled
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_superimpositionkilled.cpp
  LIBS superimpositionitems kalvora_modaldriver)
