# Face-photo landmarks: the shipped list, the cephalogram conversion, the
# detection image, the detector's result file and runs of a recording detector.
kalvora_add_test(NAME test_photolandmarks SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photolandmarks.cpp
                 LIBS kalvoraphoto3d)
