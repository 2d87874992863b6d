#include "cgetuseraccountsbynamer2.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CGetUserAccountsByNameR2::CGetUserAccountsByNameR2(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetUserAccountsByNameR2::~CGetUserAccountsByNameR2() = default;

void CGetUserAccountsByNameR2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/useraccountsbynamer2/name/") + encodeValue(accountName));
}

void CGetUserAccountsByNameR2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    account = SAccountInfo::fromJson(reply.value(QStringLiteral("accountInfo")).toObject());
}

} // namespace x9ds
} // namespace kpquellarclient
