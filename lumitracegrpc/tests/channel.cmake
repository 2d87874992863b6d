# The channel policy is internal to the library; its source is built in here.
kalvora_add_test(NAME test_lumitracegrpc_channel
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_channel.cpp ${CMAKE_CURRENT_LIST_DIR}/../cgrpcchannel.cpp
  LIBS gRPC::grpc++)
target_include_directories(test_lumitracegrpc_channel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
