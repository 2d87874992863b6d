# The consultation widgets against the stand-in: cart and contents items,
# content list, tool bar, patient pick list, reduced shared items; and the
# contents editor (its default capture name also under a frozen clock).
kalvora_add_test(NAME test_consultwidgets SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_consultwidgets.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/consultstandin.h
                 LIBS consultwidgets kalvora_modaldriver)
target_include_directories(test_consultwidgets PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
kalvora_add_test(NAME test_consulteditor SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_consulteditor.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/consultstandin.h
                 LIBS consultwidgets kalvora_modaldriver)
target_include_directories(test_consulteditor PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
get_test_property(test_consulteditor ENVIRONMENT _consulteditor_env)
add_test(NAME test_consulteditor_faketime
         COMMAND faketime -f "2024-01-31 14:25:01" $<TARGET_FILE:test_consulteditor> captureNameIsTheOpeningTime)
set_tests_properties(test_consulteditor_faketime PROPERTIES TIMEOUT 120
                     ENVIRONMENT "${_consulteditor_env};${KALVORA_FAKETIME_ENV};KALVORA_EXPECT_CAPTURE_NAME=20240131_142501")
