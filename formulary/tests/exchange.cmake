# The analysis exchange file: conversions and a golden export on the stand-in.
kalvora_add_test(NAME test_formulary_exchange SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_exchange.cpp LIBS formularydata)
