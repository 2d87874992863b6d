kalvora_add_test(NAME test_profilogramrequest SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_profilogramrequest.cpp LIBS restclient)
