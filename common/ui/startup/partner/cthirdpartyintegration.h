#pragma once
// The server's integration with a partner practice-management service
// ("ThirdPartyIntegration" section), read before anybody has logged in.

#include "sthirdpartyinfo.h"

#include <QObject>

class CThirdPartyIntegration : public QObject
{
    Q_OBJECT
public:
    // Blocking: one request per key; a key that cannot be read keeps its default
    // and, when asked, clears *allRead.
    static kalvora::SThirdPartyInfo getThirdPartyInfo(bool* allRead = nullptr);
};
