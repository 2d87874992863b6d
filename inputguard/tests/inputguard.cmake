add_executable(inputguardprobe ${CMAKE_CURRENT_LIST_DIR}/inputguardprobe.cpp)
target_link_libraries(inputguardprobe PRIVATE inputguard logsink Qt5::Gui)
set_target_properties(inputguardprobe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})

kalvora_add_test(NAME test_inputguard SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_inputguard.cpp
                 LIBS inputguard Qt5::Widgets
                 ENV "INPUTGUARD_PROBE=$<TARGET_FILE:inputguardprobe>")
add_dependencies(test_inputguard inputguardprobe)
