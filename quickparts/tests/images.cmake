kalvora_add_test(NAME test_quickparts_images
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_images.cpp
  LIBS quickparts Qt5::Quick Qt5::Qml)
