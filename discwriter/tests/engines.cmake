# Fake engines for the dialog and program tests: one with the factory, one without.
foreach(_variant fakeengine nofactory)
  add_library(discwriter_${_variant} MODULE ${CMAKE_CURRENT_LIST_DIR}/fakeengine/cfakeengine.cpp)
  set_target_properties(discwriter_${_variant} PROPERTIES OUTPUT_NAME Discwriter
    LIBRARY_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR}/${_variant}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(discwriter_${_variant} PRIVATE discwriterinterface Qt5::Core)
  kalvora_warnings(discwriter_${_variant})
endforeach()
target_compile_definitions(discwriter_fakeengine PRIVATE FAKE_DISCWRITER_FACTORY)
