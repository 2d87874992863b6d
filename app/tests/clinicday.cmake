# A clinic's day: each scenario runs the scenario driver through the run
# script (program folder, settings and stand-ins as scripts/run makes them).
# One source file per group of scenarios.
set(_day ${CMAKE_CURRENT_LIST_DIR}/clinicday)
add_executable(test_clinicday ${_day}/main.cpp ${_day}/clinicday.cpp ${_day}/clinicday.h
               ${_day}/daystore.cpp ${_day}/daystore.h ${_day}/editjudge.cpp ${_day}/editjudge.h
               ${_day}/test_clinicday.cpp ${_day}/dayverdict.h
               ${_day}/day_simulation.cpp
               ${_day}/day_editor_cloud.cpp
               ${_day}/day_records.cpp
               ${_day}/day_viewer_consult.cpp
               ${_day}/day_tracing.cpp
               ${_day}/day_tour.cpp
               ${_day}/edittour.cpp ${_day}/edittour.h
               ${_day}/day_edit_tour_records.cpp
               ${_day}/day_edit_tour_simulation.cpp
               ${_day}/day_edit_tour_tracing.cpp
               ${_day}/day_edit_tour_program.cpp
               ${_day}/day_on_top.cpp
               ${_day}/day_patient_faults.cpp
               ${_day}/day_workstations.cpp
               ${_day}/day_edit_tour_failing.cpp
               ${_day}/day_session.cpp
               ${_day}/day_logged_out.cpp
               ${_day}/day_values.cpp
               ${_day}/day_tag_reads.cpp
               ${_day}/day_hostile_replies.cpp
               ${_day}/day_patient_list.cpp
               ${_day}/day_not_found.cpp
               ${CMAKE_CURRENT_LIST_DIR}/tabdriver.h)
target_link_libraries(test_clinicday PRIVATE Qt5::Test kalvora_testsupport kalvora_layoutcheck kalvoraapp viewdeck kalvora_modaldriver inputguard
                      discwritercore)
target_include_directories(test_clinicday PRIVATE ${CMAKE_CURRENT_LIST_DIR})
set_target_properties(test_clinicday PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR} ENABLE_EXPORTS ON)
add_dependencies(test_clinicday Kalvora PatientPlugin ViewerPlugin AnalysisPlugin VTOSTOPlugin SuperimpositionPlugin
                 ProfilogramPlugin ConsultPlugin PracticePlugin Discwriter discburner)
# The analysis editor's scenario driver, built on the editor's window.
add_executable(test_clinicday_editor ${_day}/day_editor_program.cpp ${_day}/daystore.cpp ${_day}/daystore.h
               ${_day}/editjudge.cpp ${_day}/editjudge.h)
target_link_libraries(test_clinicday_editor PRIVATE Qt5::Test formularyapp kalvora_modaldriver kalvora_testsupport tagbridge)
set_target_properties(test_clinicday_editor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
add_dependencies(test_clinicday test_clinicday_editor formulary)
# Each entry: the test's name, then the driver's scenarios in order, one
# program start each, in one run folder (comma-separated); "|" starts
# another run folder, a second clinic.
set(_scenarios
    "patient_search_edit:findAndEditPatient"
    "profilogram_untouched:profilogramLeftUntouched"
    "patient_switch:patientSwitchOnEveryTab"
    "patient_switch_server_stopped:patientSwitchWithServerStopped"
    "patient_switch_server_slow:patientSwitchOnSlowServer"
    "patient_switch_read_failing:patientSwitchWithOneReadFailing"
    "patient_switch_server_very_slow:patientSwitchOnVerySlowServer"
    "settings_kept:settingsChanged,settingsKept"
    "settings_stored_once:settingsFilesNameTheirVersion,settingsOkStoresOnlyTheChange"
    "settings_ok_keeps_patient_list:patientListKeptAfterSettingsOk"
    "practice_weekly_delete:weeklyScheduleOneOccurrenceDeleted"
    "practice_private_edit:privateAppointmentEdited"
    "email_image:emailImage"
    "export_delete_import:exportDeleteImport"
    "automatic_tracing:automaticTracingThenEngineGone"
    "simulation_movement_video:simulationMovementThenVideo"
    "simulation_patient_switch:simulationQuestionsOfTheChosenPatient"
    "simulation_realign:realignLeftUnmoved,softTissueRealigned,realignedProfileKept"
    "superimposition_sn_video:superimposedOnSellaNasion"
    "profilogram_box_moved:profilogramPatientBoxMoved"
    "cloud_tracing:cloudAccountEntered,cloudTracingThenCloudGone"
    "cloud_remembered:cloudAccountRemembered,cloudTracedWithTheRememberedAccount"
    "analysis_editor:editor/measurementAddedAndExported,analysisValuesShown|editor/analysisImported,analysisValuesShown"
    "new_patient_records:newPatientRecordsetTwoImages"
    "recordset_disc:recordsetToDisc"
    "viewer_user_layout:viewerLayoutSaved,viewerLayoutReopened"
    "viewer_calibration:photoCalibratedFromTheLengthTool,cephalogramEditAcceptedUnchanged"
    "consult_presentation:consultContentPresented"
    "tracing_by_hand:steinerTracedByHand"
    "tracing_escape_question:escapeOnTheSaveQuestion"
    "tracing_undo_key:undoByKeyboard"
    "tracing_outline_double_click:outlineEndedByDoubleClick"
    "tracing_ricketts_completed:rickettsTracingCompleted"
    "analysis_length_kept:lengthDrawnAndKept"
    "analysis_length_dragged:lengthDraggedAndKept"
    "analysis_rectangle_stored:rectangleDrawnAndStored"
    "analysis_length_server_away:lengthKeptWhileTheServerIsAway"
    "analysis_tracing_server_away:tracingKeptWhileTheServerIsAway"
    "two_workstations_one_tag:tabLeftOpenWhileAnotherWorkstationSaves"
    "two_workstations_viewer:viewerLeftOpenWhileAnotherWorkstationSaves"
    "two_workstations_adjust_and_draw:adjustedWhileAnotherWorkstationDraws"
    "two_workstations_annotation_moved:annotationMovedOnTwoWorkstations"
    "two_workstations_landmark_replaced:landmarkReplacedAfterTheOtherAnnotates"
    "two_workstations_landmark_kept:landmarkKeptAfterTheOtherAnnotates"
    "two_workstations_draw_after_adjust:drawnWhileAnotherWorkstationAdjusts"
    "three_workstations_one_tag:lookedAtWhileTwoOthersSave"
    "two_workstations_one_chart:chartLeftOpenWhileAnotherWorkstationSaves"
    "two_workstations_chart_labels:chartLabelledOnTwoWorkstations"
    "two_workstations_shared_settings:settingsOpenOnTwoWorkstations"
    "unsent_sent_after_restart:workKeptThenKilled,keptWorkSentAtStartUp"
    "unsent_refused_sent_again:tagRefusedWhileTheServerAnswers"
    "unsent_sent_while_window_open:tagSentWhileAModalWindowIsOpen"
    "chart_answer_lost:newChartSavedOneAnswerLost"
    "chart_two_answers_lost:newChartSavedTwoAnswersLost"
    "tag_answer_lost:tagSavedOneAnswerLost"
    "tag_two_answers_lost:tagSavedTwoAnswersLost"
    "chart_send_killed:chartSendKilled,chartSentOnceAfterRestart"
    "full_disk_chart_template:chartTemplateOnAFullDisk"
    "full_disk_tag_killed:tagOnAFullDiskKilled,tagOnAFullDiskSentAfterRestart"
    "full_disk_chart_killed:chartOnAFullDiskKilled,chartOnAFullDiskSentAfterRestart"
    "full_disk_layout_killed:layoutOnAFullDiskKilled,layoutOnAFullDiskSentAfterRestart"
    "full_disk_setting_killed:settingOnAFullDiskKilled,settingOnAFullDiskSentAfterRestart"
    "edit_tour_records:recordsEditTour,recordsEditTourRestarted"
    "edit_tour_simulation:simulationEditTour,simulationEditTourRestarted"
    "edit_tour_tracing:tracingEditTour,tracingEditTourRestarted"
    "edit_tour_program:settingsFilesNameTheirVersion,programEditTour,programEditTourRestarted,editor/normEditTour,editor/normEditTourRestarted"
    "edit_tour_records_server_stopped:recordsServerStopped"
    "edit_tour_records_request_refused:recordsRequestRefused"
    "edit_tour_records_unauthorized:recordsUnauthorized"
    "edit_tour_simulation_server_stopped:simulationServerStopped"
    "edit_tour_simulation_request_refused:simulationRequestRefused"
    "edit_tour_simulation_unauthorized:simulationUnauthorized"
    "edit_tour_tracing_server_stopped:tracingServerStopped"
    "edit_tour_tracing_request_refused:tracingRequestRefused"
    "edit_tour_tracing_unauthorized:tracingUnauthorized"
    "edit_tour_program_server_stopped:settingsFilesNameTheirVersion,programServerStopped"
    "edit_tour_program_request_refused:settingsFilesNameTheirVersion,programRequestRefused"
    "edit_tour_program_unauthorized:settingsFilesNameTheirVersion,programUnauthorized"
    "read_only_tour:readOnlyTour,editor/editorWorkspacesUnchanged,readOnlyTourRestarted"
    "on_top_busy_animation:busyAnimationAboveItsCover"
    "on_top_message_box:messageBoxAboveTheServerNotice"
    "on_top_login_screen:loginScreenAboveTheWindow"
    "on_top_slow_notice:slowNoticeAboveTheCover"
    "session_tag_upload_renewed:tagUploadRenewedAfterRevocation"
    "session_refresh_outage:refreshRetriedAfterOutage"
    "session_refresh_refused:sessionEndShownWhenRefreshRefused"
    "session_logout_during_renewal:logoutWhileTheTokenAnswerWaits"
    "session_logout_after_renewal:logoutOnceTheRenewedTokenCame"
    "session_late_token_answer:lateTokenAnswerKeepsTheSession"
    "logged_out_window_covered:loggedOutScreenCoversTheWindow"
    "logged_out_chart_window_covered:loggedOutScreenCoversTheChartWindow"
    "values_follow_drag:valuesFollowALandmarkDrag"
    "values_missing_landmarks:missingLandmarksTold"
    "values_calibration_at_once:calibrationAppliedAtOnce"
    "value_labels_tracing:valueLabelsSteiner,valueLabelsDowns"
    "tag_read_once_per_visit:visitTagReadOnce"
    "hostile_patient_reads:hostilePatientReads"
    "hostile_clinic_reads:hostileClinicReads"
    "hostile_files:hostileFiles"
    "hostile_oversized_files:oversizedFileReplies"
    "hostile_unread_definitions:unreadDefinitionsAreTold"
    "not_found_tag_web_server:tagAnsweredByAWebServer"
    "not_found_chart_web_server:chartAnsweredByAWebServer"
    "not_found_clinic_records_web_server:clinicRecordsAnsweredByAWebServer"
    "not_found_new_clinic_defaults:newClinicMadeItsDefaults")
# The edit tours run in parts (the rows' part, KALVORA_DAY_TOUR_PART), each
# part a test of its own in a clinic of its own, side by side: "<group>
# <part>...". A tour's test, and each of its failing variants, becomes
# day_<name>_<part>; day_edit_tour_parts holds the rows' parts to this list.
set(_tour_parts "tracing dragged pressed placed lengths calibrated")
foreach(_entry IN LISTS _scenarios)
  string(REPLACE ":" ";" _parts "${_entry}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _phases)
  set(_tests day_${_name})
  foreach(_tour IN LISTS _tour_parts)
    string(REPLACE " " ";" _tour "${_tour}")
    list(POP_FRONT _tour _group)
    if(_name MATCHES "^edit_tour_${_group}(_|$)")
      list(TRANSFORM _tour PREPEND day_${_name}_ OUTPUT_VARIABLE _tests)
    endif()
  endforeach()
  foreach(_test IN LISTS _tests)
    add_test(NAME ${_test}
             COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/clinicday/runscenario.py
                     ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${_phases})
    # The tours are the suite's long tests: they start before the short ones.
    set_tests_properties(${_test} PROPERTIES TIMEOUT 900 COST 300 ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
  endforeach()
  set(_tests_of_${_name} ${_tests})
endforeach()
add_test(NAME day_edit_tour_parts COMMAND test_clinicday --edit-tour-parts ${_tour_parts})
set_tests_properties(day_edit_tour_parts PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
# The tour visits every tab and dialog for three patients.
set_tests_properties(day_read_only_tour PROPERTIES TIMEOUT 2400
                     ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;QTEST_FUNCTION_TIMEOUT=1500000;KALVORA_DAY_PHASE_TIMEOUT=1600")
# The tracing edits run one after the other in one phase.
set_tests_properties(${_tests_of_edit_tour_tracing} PROPERTIES TIMEOUT 1800
                     ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;QTEST_FUNCTION_TIMEOUT=1200000;KALVORA_DAY_PHASE_TIMEOUT=1300")
# The second workstation's program starts two or three times within the phase.
set_tests_properties(day_two_workstations_one_tag day_two_workstations_viewer day_three_workstations_one_tag
                     day_two_workstations_adjust_and_draw day_two_workstations_annotation_moved
                     day_two_workstations_landmark_replaced day_two_workstations_landmark_kept day_two_workstations_draw_after_adjust
                     day_two_workstations_one_chart day_two_workstations_chart_labels day_two_workstations_shared_settings day_unsent_sent_after_restart day_unsent_refused_sent_again
                     day_unsent_sent_while_window_open day_not_found_clinic_records_web_server
                     day_not_found_new_clinic_defaults
                     PROPERTIES TIMEOUT 2400
                     ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;QTEST_FUNCTION_TIMEOUT=1500000;KALVORA_DAY_PHASE_TIMEOUT=1600")
# The failing tours wait for the server check's notices on each row.
foreach(_group IN ITEMS records simulation tracing program)
  foreach(_fault IN ITEMS server_stopped request_refused unauthorized)
    set_tests_properties(${_tests_of_edit_tour_${_group}_${_fault}} PROPERTIES TIMEOUT 2400
                         ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;QTEST_FUNCTION_TIMEOUT=2000000;KALVORA_DAY_PHASE_TIMEOUT=2100")
  endforeach()
endforeach()
# Each hostile case restarts the stand-in, and a refused patient load waits
# out the driver's 20 s: a phase holds some twenty of them.
set_tests_properties(day_hostile_patient_reads day_hostile_clinic_reads day_hostile_files day_hostile_oversized_files
                     day_hostile_unread_definitions PROPERTIES TIMEOUT 1500
                     ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;QTEST_FUNCTION_TIMEOUT=1200000;KALVORA_DAY_PHASE_TIMEOUT=1300")
# The installation that traces with the cloud service.
set_tests_properties(day_cloud_tracing day_cloud_remembered PROPERTIES ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;KALVORA_RUN_TRACING=cloud")
# Each part's test runs its part.
foreach(_tour IN LISTS _tour_parts)
  string(REPLACE " " ";" _tour "${_tour}")
  list(POP_FRONT _tour _group)
  foreach(_entry IN LISTS _scenarios)
    string(REGEX REPLACE ":.*" "" _name "${_entry}")
    if(_name MATCHES "^edit_tour_${_group}(_|$)")
      foreach(_part IN LISTS _tour)
        set_property(TEST day_${_name}_${_part} APPEND PROPERTY ENVIRONMENT "KALVORA_DAY_TOUR_PART=${_part}")
      endforeach()
    endif()
  endforeach()
endforeach()
