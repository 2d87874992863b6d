#pragma once
// The web-server values of the machine-wide server configuration file.

#include <QMetaType>
#include <QString>

struct SServerConf
{
    QString strFileVersion;
    QString strIPAddress;
    qint32 nSearchPort = 0;
    qint32 nPort = 0;
    qint32 nProtocol = 0; // 0 http, 1 https
    qint32 nServerSearchTimeout = 1000;

    // Field-wise equality, used by tests and callers comparing configurations.
    bool operator==(const SServerConf& o) const
    {
        return strFileVersion == o.strFileVersion && strIPAddress == o.strIPAddress
               && nSearchPort == o.nSearchPort && nPort == o.nPort && nProtocol == o.nProtocol
               && nServerSearchTimeout == o.nServerSearchTimeout;
    }
    bool operator!=(const SServerConf& o) const { return !(*this == o); }
};

Q_DECLARE_METATYPE(SServerConf)
