# Tab page, workspace, control panel, dialogs, message box and the patient line.
kalvora_add_test(NAME test_uifx_frame
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_frame.cpp
  LIBS uifx)

# Patient display record, privacy masking, name and date formats.
kalvora_add_test(NAME test_uifx_patientdisplay
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_patientdisplay.cpp
  LIBS uifx)
