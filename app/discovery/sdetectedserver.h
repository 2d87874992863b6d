#pragma once
// One server that answered the discovery request.

#include <QHostAddress>
#include <QString>

struct SDetectedServer
{
    bool isHttps = false;  // the answer announced HTTPS
    QHostAddress address;  // the sender
    quint16 port = 0;      // web-server port
    QString hostName;      // reverse look-up of the sender, empty when none

    bool operator==(const SDetectedServer& other) const
    {
        return isHttps == other.isHttps && address == other.address && port == other.port
               && hostName == other.hostName;
    }
    bool operator!=(const SDetectedServer& other) const { return !(*this == other); }
};
