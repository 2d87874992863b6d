/*
 * Deletes the value stored under one section and key, both carried in the URL path, and keeps the
 * server's error code and message.
 */
#include "cdeletesettingvaluesp2.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace settings {

CDeleteSettingValuesP2::CDeleteSettingValuesP2(kprestclient::IHttpClient* client)
    : CApiBase(client, eDelete)
{
}

void CDeleteSettingValuesP2::buildRequest()
{
    // Section and key are encoded separately and then joined, because encoding the finished path
    // would also affect the slashes that divide it.
    setUrlPath(QStringLiteral("/api/v1/settings/settingvaluesp2/section/") + encodeValue(section)
               + QStringLiteral("/key/") + encodeValue(key));
}

void CDeleteSettingValuesP2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace settings
} // namespace kpquellarclient
