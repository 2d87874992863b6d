/*
 * Fetches the list of classification names with a GET request that takes no inputs.
 */
#include "cgetclassifications.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetClassifications::CGetClassifications(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetClassifications::~CGetClassifications() = default;

void CGetClassifications::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/classifications"));
}

void CGetClassifications::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A missing or non-array value gives no names. Names are appended, so parsing twice on one
    // object would list them twice.
    const QJsonArray items = reply.value(QStringLiteral("classificationNames")).toArray();
    for (const QJsonValue& item : items)
        classificationNames.append(item.toString());
}

} // namespace zezedor
} // namespace kpquellarclient
