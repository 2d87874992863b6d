kalvora_add_test(NAME test_facekit SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_facekit.cpp
                 LIBS facekit Qt5::Core
                 ENV "FACEKIT_DATA_DIR=${FACEKIT_DATA_DIR}" "FACEKIT_GENERATE=$<TARGET_FILE:fkgenerate>")
add_dependencies(test_facekit facekit_data fkgenerate)
