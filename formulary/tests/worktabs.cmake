# The analysis workspace's guideline and simple-landmark tabs on the stand-in.
kalvora_add_test(NAME test_formulary_worktabs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_worktabs.cpp
                 LIBS formularyapp kalvora_modaldriver)
