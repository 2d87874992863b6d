#pragma once
// Sends one analytics event.

#include "capibase.h"

#include <QString>

namespace kpquellarclient {
namespace analytics {

class CPostEventsR2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostEventsR2(kprestclient::IHttpClient* client);

    // inputs
    QString eventType;
    QString appName;
    QString userName;
    QString message;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace analytics
} // namespace kpquellarclient
