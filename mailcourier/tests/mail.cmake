# The mail tests' peers: the SMTP stand-in and the mail provider stand-in.
add_library(kalvora_mailstandins STATIC ${CMAKE_CURRENT_LIST_DIR}/mailstandins.cpp ${CMAKE_CURRENT_LIST_DIR}/mailstandins.h)
target_include_directories(kalvora_mailstandins PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kalvora_mailstandins PUBLIC kalvora_testsupport mailcourier Qt5::Network)

kalvora_add_test(NAME test_mailsmtp SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mailsmtp.cpp
                 LIBS mailcourier kalvora_mailstandins TIMEOUT 240)
kalvora_add_test(NAME test_mailoauth SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mailoauth.cpp
                 LIBS mailcourier kalvora_mailstandins uifxcore TIMEOUT 240)
