kalvora_add_test(NAME test_requestgroup SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_requestgroup.cpp LIBS commonstore Qt5::Widgets)
