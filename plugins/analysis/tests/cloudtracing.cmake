# The cloud tracing workflow and its sign-in dialog against the cloud tracing
# stand-in and the object storage stand-in, both over HTTPS with the test CA.
kalvora_add_test(NAME test_cloudtracing
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_cloudtracing.cpp
  LIBS analysiscloud kalvora_modaldriver
  ENV "KALVORA_WAIT_SYNCCALL=3000" "KALVORA_WAIT_REQUEST=10000"
  TIMEOUT 180)
