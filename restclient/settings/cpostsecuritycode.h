#pragma once
// Asks the server to verify a feature security code.

#include "capibase.h"

#include <QString>

namespace kpquellarclient {
namespace settings {

class CPostSecurityCode : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostSecurityCode(kprestclient::IHttpClient* client);

    // input
    QString securityCode;
    // output; non-zero when the code was not accepted
    int errorCode = 0;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace settings
} // namespace kpquellarclient
