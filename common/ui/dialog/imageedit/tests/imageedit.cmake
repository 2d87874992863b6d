kalvora_add_test(NAME test_imageedit GL
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_imageedit.cpp ${CMAKE_CURRENT_LIST_DIR}/imageeditfixture.h
  LIBS kalvoraimageedit kalvora_modaldriver Qt5::Widgets
  ENV QSG_RENDER_LOOP=basic)
# An edit's store killed (SIGKILL) while the stand-in holds one of its
# steps, then started again on the same folders.
kalvora_add_test(NAME test_imageedit_killed
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_imageedit_killed.cpp
  LIBS kalvoraimageedit Qt5::Widgets TIMEOUT 300)
