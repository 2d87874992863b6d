# The cloud tracing workflow and its sign-in dialog against the cloud tracing
# stand-in and the object storage stand-in, both over HTTPS with the test CA;
# run from the isolated program folder, whose setting folder chooses the cloud.
kalvora_add_test(NAME test_cloudtracing
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_cloudtracing.cpp
  LIBS analysistracing kalvorastartup kalvora_modaldriver
  ENV "KALVORA_WAIT_SYNCCALL=3000" "KALVORA_WAIT_REQUEST=10000"
  TIMEOUT 180)
target_include_directories(test_cloudtracing PRIVATE ${CMAKE_SOURCE_DIR}/app/tests)
