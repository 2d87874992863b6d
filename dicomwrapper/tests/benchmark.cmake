# Benchmark of opening and converting a full-size cephalogram; built, not run by CTest.
find_package(benchmark QUIET)
find_package(GDCM QUIET)
if(benchmark_FOUND AND GDCM_FOUND)
  add_executable(bench_dicomimage ${CMAKE_CURRENT_LIST_DIR}/bench_dicomimage.cpp)
  target_link_libraries(bench_dicomimage PRIVATE dicomwrapper benchmark::benchmark gdcmMSFF Qt5::Core Qt5::Gui)
  target_include_directories(bench_dicomimage PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
  target_compile_definitions(bench_dicomimage PRIVATE
    KALVORA_FIXTURE_SCRIPT="${CMAKE_SOURCE_DIR}/testdata/dicom/make_fixtures.sh")
  set_target_properties(bench_dicomimage PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_dicomimage)

  add_executable(bench_dicomfilemodules ${CMAKE_CURRENT_LIST_DIR}/bench_dicomfilemodules.cpp)
  target_link_libraries(bench_dicomfilemodules PRIVATE dicomwrapper benchmark::benchmark Qt5::Core)
  target_compile_definitions(bench_dicomfilemodules PRIVATE
    KALVORA_FIXTURE_SCRIPT="${CMAKE_SOURCE_DIR}/testdata/dicom/make_fixtures.sh")
  set_target_properties(bench_dicomfilemodules PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALVORA_TESTBIN_DIR})
  kalvora_warnings(bench_dicomfilemodules)
endif()
