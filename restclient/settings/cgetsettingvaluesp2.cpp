#include "cgetsettingvaluesp2.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace settings {

CGetSettingValuesP2::CGetSettingValuesP2(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetSettingValuesP2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/settings/settingvaluesp2/section/") + encodeValue(section)
               + QStringLiteral("/key/") + encodeValue(key));
}

void CGetSettingValuesP2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonArray list = reply.value(QStringLiteral("data")).toArray();
    for (const QJsonValue& item : list)
        values.append(SSettingValue::fromJson(item.toObject()));
}

} // namespace settings
} // namespace kpquellarclient
