# The surface-point changes of the face model computed from a moved tracing.
kalvora_add_test(NAME test_facemodification SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_facemodification.cpp
                 ${CMAKE_SOURCE_DIR}/common/data/vtosto/tests/vtostofixture.h
                 LIBS kalvoravtostodialogs ENV "LC_ALL=C")
target_include_directories(test_facemodification PRIVATE ${CMAKE_SOURCE_DIR}/common/data/vtosto/tests)
