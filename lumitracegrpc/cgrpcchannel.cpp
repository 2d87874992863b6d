/*
 * Picks the channel credentials from the host text alone, without a name lookup:
 * channelCredentials asks isLoopbackHost, and whatever that does not recognise gets TLS.
 */
#include "cgrpcchannel.h"

#include <grpcpp/security/credentials.h>

#include <arpa/inet.h>
#include <cstring>

namespace lumitrace {

bool isLoopbackHost(const QString& host)
{
    QString name = host.trimmed();
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // inet_pton accepts no brackets, so "[::1]" has to become "::1" first.
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    const QByteArray text = name.toLatin1();
    // inet_pton takes only a full dotted quad, not short forms such as "127.1".
    unsigned char v4[4];
    if (inet_pton(AF_INET, text.constData(), v4) == 1)
        return v4[0] == 127;
    unsigned char v6[16];
    if (inet_pton(AF_INET6, text.constData(), v6) != 1)
        return false;
    static const unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return std::memcmp(v6, loopback, 16) == 0 || (std::memcmp(v6, mapped, 12) == 0 && v6[12] == 127);
}

std::shared_ptr<grpc::ChannelCredentials> channelCredentials(const QString& host)
{
    if (isLoopbackHost(host))
        return grpc::InsecureChannelCredentials();
    return grpc::SslCredentials(grpc::SslCredentialsOptions());
}

} // namespace lumitrace
