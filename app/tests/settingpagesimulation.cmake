# The Simulation settings page, offscreen.
kalvora_add_test(NAME test_appsettingpagesimulation SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settingpagesimulation.cpp
                 LIBS kalvoraapp kalvora_modaldriver)
