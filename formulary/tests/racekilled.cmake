# The race dialog's OK killed for real between its steps, finished at the
# editor's next start (child processes of the test on the stand-in).
kalvora_add_test(NAME test_formulary_racekilled SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_racekilled.cpp
                 LIBS formularyapp kalvora_modaldriver TIMEOUT 300)
