#include "czezedorwritebase.h"

#include <QJsonDocument>

namespace kpquellarclient {
namespace zezedor {

CZezedorWriteBase::CZezedorWriteBase(kprestclient::IHttpClient* client, int method)
    : CApiBase(client, method)
{
}

void CZezedorWriteBase::buildRequest()
{
    setUrlPath(urlPath());
    QJsonObject body;
    if (writeBody(body)) {
        setBodyType(eJsonBody);
        setRequestJson(QJsonDocument(body));
    }
}

void CZezedorWriteBase::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

bool CZezedorWriteBase::writeBody(QJsonObject&) const
{
    return false;
}

} // namespace zezedor
} // namespace kpquellarclient
