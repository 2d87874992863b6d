kalvora_add_test(NAME test_facesmith SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_facesmith.cpp
                 LIBS facesmith facekit Qt5::Gui Qt5::Xml
                 ENV "FACEKIT_DATA_DIR=${KALVORA_RUNTIME_ROOT}/data/fg")
add_dependencies(test_facesmith facekit_data)
