#include "cgetsettingvaluesnoauth.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace settings {

CGetSettingValuesNoAuth::CGetSettingValuesNoAuth(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetSettingValuesNoAuth::~CGetSettingValuesNoAuth() = default;

void CGetSettingValuesNoAuth::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/settings/settingvaluesnoauth/section/") + encodeValue(section));
}

void CGetSettingValuesNoAuth::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonArray list = reply.value(QStringLiteral("data")).toArray();
    for (const QJsonValue& item : list)
        values.append(SSettingValue::fromJson(item.toObject()));
}

} // namespace settings
} // namespace kpquellarclient
