# The editor's side of the exchange-file round trip as a tool, and the test
# that evaluates the moved analysis with the shared analysis engine.
add_executable(formulary_exchange_tool ${CMAKE_CURRENT_LIST_DIR}/exchangetool.cpp)
target_link_libraries(formulary_exchange_tool PRIVATE formularydata)
set_target_properties(formulary_exchange_tool PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
kalvora_warnings(formulary_exchange_tool)
kalvora_add_test(NAME test_formulary_exchangeengine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_exchangeengine.cpp
          ${CMAKE_SOURCE_DIR}/common/data/analyzing/tests/analysistestdata.cpp
          ${CMAKE_SOURCE_DIR}/common/data/analyzing/tests/analysistestsettings.cpp
  LIBS analyzing)
target_include_directories(test_formulary_exchangeengine PRIVATE ${CMAKE_SOURCE_DIR}/common/data/analyzing/tests)
add_dependencies(test_formulary_exchangeengine formulary_exchange_tool)
