# The layout name and modality dialogs, offscreen.
kalvora_add_test(NAME test_layoutdialogs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_layoutdialogs.cpp
  LIBS kalvoralayoutdialogs kalvora_modaldriver)
