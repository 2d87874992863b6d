kalvora_add_test(NAME test_authentication_standins SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_authentication_standins.cpp
                 LIBS authentication serverconfig Qt5::Network)
