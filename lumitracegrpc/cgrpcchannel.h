#pragma once
// Channel credentials of the tracing engine: plain HTTP/2 to the loopback
// engine, TLS with the system roots to any other host.

#include <QString>

#include <memory>

namespace grpc {
class ChannelCredentials;
}

namespace lumitrace {

// True for 127.0.0.0/8, ::1 (bracketed or not) and "localhost".
bool isLoopbackHost(const QString& host);

std::shared_ptr<grpc::ChannelCredentials> channelCredentials(const QString& host);

} // namespace lumitrace
