#include "cgetsettingvalues.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace settings {

CGetSettingValues::CGetSettingValues(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetSettingValues::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/settings/settingvalues/section/") + encodeValue(section));
}

void CGetSettingValues::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonArray list = reply.value(QStringLiteral("data")).toArray();
    for (const QJsonValue& item : list)
        values.append(SSettingValue::fromJson(item.toObject()));
}

} // namespace settings
} // namespace kpquellarclient
