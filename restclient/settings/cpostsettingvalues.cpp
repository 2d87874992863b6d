/*
 * Sends all entries in one POST as {"data":[...]}, one object per entry and in their order, then
 * copies the server's error code and message out of the reply.
 */
#include "cpostsettingvalues.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace settings {

CPostSettingValues::CPostSettingValues(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

void CPostSettingValues::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/settings/settingvalues"));
    setBodyType(eJsonBody);
    // Stays an empty array when there are no entries, so the body is then {"data":[]} and still
    // has its member.
    QJsonArray data;
    for (const SEntry& entry : entries) {
        QJsonObject item;
        item.insert(QStringLiteral("section"), entry.section);
        item.insert(QStringLiteral("key"), entry.key);
        item.insert(QStringLiteral("value"), entry.value);
        item.insert(QStringLiteral("comment"), entry.comment);
        data.append(item);
    }
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("data"), data}}));
}

void CPostSettingValues::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace settings
} // namespace kpquellarclient
