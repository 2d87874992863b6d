# Recordset images, tags and thumbnail packages against the imaging server stand-in.
kalvora_add_test(NAME test_rs_standin SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rs_standin.cpp ${CMAKE_CURRENT_LIST_DIR}/standinclinic.h
                 LIBS commonstore TIMEOUT 300)
