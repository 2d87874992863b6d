# The wall below the formats: pictures decoded in the helper process, under
# its limits; planted decoders that allocate, loop or wait are stopped.
kalvora_add_test(NAME test_uifx_decodewall
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_decodewall.cpp
  LIBS uifxcore Qt5::Gui)
add_dependencies(test_uifx_decodewall kalvora-decode)
