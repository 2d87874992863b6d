# The editor's main window in the test process, offscreen, with the imaging
# server and web agent stand-ins.
kalvora_add_test(NAME test_formulary_program SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_program.cpp
                 LIBS formularyapp kalvora_modaldriver kalvora_layoutcheck
                 ENV "KALVORA_WAIT_BLOCKINGCALL=5000" "KALVORA_WAIT_AGENT_CONNECT_STEP=100")
target_include_directories(test_formulary_program PRIVATE ${CMAKE_SOURCE_DIR}/app/tests)
