# The import Save without a dialog, against the imaging server stand-in and its
# request log (the hub fixture of the patient tab's tests brings the plug-in base).
kalvora_add_test(NAME test_importsave SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_importsave.cpp LIBS kalvoraimportsave uifx)
target_include_directories(test_importsave PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
# The Save's changes other than new images killed for real while one is held (ktest::CKilledSave).
kalvora_add_test(NAME test_importsavekilled SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_importsavekilled.cpp LIBS kalvoraimportsave kalvoraimageedit uifx)
target_include_directories(test_importsavekilled PRIVATE ${CMAKE_SOURCE_DIR}/plugins/patient/tests)
