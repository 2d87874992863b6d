# The patient export package: records, index writer and reader, package file
# names and the image information texts (DICOM fixtures made with DCMTK).
kalvora_add_test(NAME test_patientexportpackage SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientexportpackage.cpp
                 LIBS patientexport)
target_include_directories(test_patientexportpackage PRIVATE ${CMAKE_SOURCE_DIR}/common/data/dicomtext/tests)
