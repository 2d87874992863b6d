find_package(Qt5 5.15 REQUIRED COMPONENTS Concurrent)
kalvora_add_test(NAME test_errortable SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_errortable.cpp
                 LIBS kalvoraerrortable Qt5::Concurrent)
