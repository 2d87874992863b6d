# Every picture the resource files list and the code asks for, their states and
# their contrast on the skin's button grounds.
kalvora_add_test(NAME test_uifx_pictures
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_pictures.cpp
  LIBS uifx Qt5::Xml)
