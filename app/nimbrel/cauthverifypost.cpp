#include "cauthverifypost.h"

#include <QJsonObject>

namespace kpnimbrelwebclient {
namespace nimbrel {

CAuthVerifyPOST::CAuthVerifyPOST(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

CAuthVerifyPOST::~CAuthVerifyPOST() = default;

void CAuthVerifyPOST::buildRequest()
{
    setUrlPath(QStringLiteral("/v1/auth/verify"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}}));
}

void CAuthVerifyPOST::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace nimbrel
} // namespace kpnimbrelwebclient
