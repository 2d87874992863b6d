# The measurement-group tab's Standard Data page on the stand-in.
kalvora_add_test(NAME test_formulary_standarddata SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_standarddata.cpp
                 LIBS formularyapp kalvora_modaldriver)
