# Files written as one durable group: commit, failed writes, atomic replace.
kalvora_add_test(NAME test_durablegroup SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_durablegroup.cpp LIBS commonstore)
