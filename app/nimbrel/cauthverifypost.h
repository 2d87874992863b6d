#pragma once
// The cloud tracing service's account check: POST "/v1/auth/verify" below the
// service's base URL with the account's e-mail and password. Only the least
// of the service's client that the settings dialog needs: its request base is
// the web server's one, sent through a client whose base URL is the service's.

#include "capibase.h"

#include <QString>

namespace kpnimbrelwebclient {

using CApiBase = kpquellarclient::CApiBase;

namespace nimbrel {

class CAuthVerifyPOST : public CApiBase
{
    Q_OBJECT
public:
    explicit CAuthVerifyPOST(kprestclient::IHttpClient* client);
    ~CAuthVerifyPOST() override;

    // inputs
    QString email;
    QString password;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace nimbrel
} // namespace kpnimbrelwebclient
