# The soft-tissue settings dialog against the recording server and the
# imaging server stand-in; the data-set dialogs and selector against the
# stand-in's demo clinic; under Xvfb, for the list dialog's preview view.
kalvora_add_test(NAME test_simulationdialogs GL SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_simulationdialogs.cpp
                 LIBS simulationwidgets kalvora_modaldriver ENV "LC_ALL=C" "KALVORA_WAIT_VTOSTOSETTINGS=1500")
