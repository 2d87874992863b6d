# The analysis import killed for real between its steps, finished at the
# editor's next start (child processes of the test on the stand-in).
kalvora_add_test(NAME test_formulary_importkilled SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_importkilled.cpp
                 LIBS formularyapp TIMEOUT 300)
