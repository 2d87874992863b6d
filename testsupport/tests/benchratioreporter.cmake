# The benchmark programs' ratio reporter takes the median of repeated runs.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  kalvora_add_test(NAME test_benchratioreporter
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_benchratioreporter.cpp
    LIBS benchmark::benchmark)
  kalvora_warnings(test_benchratioreporter)
endif()
