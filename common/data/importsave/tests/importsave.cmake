# The import Save without a dialog, against the imaging server stand-in and its
# request log (the hub fixture of the patient tab's tests brings the plug-in base).
kalvora_add_test(NAME test_importsave SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_importsave.cpp LIBS kalvoraimportsave uifx)
target_include_directories(test_importsave PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
