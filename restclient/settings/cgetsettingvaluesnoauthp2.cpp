#include "cgetsettingvaluesnoauthp2.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace settings {

CGetSettingValuesNoAuthP2::CGetSettingValuesNoAuthP2(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetSettingValuesNoAuthP2::~CGetSettingValuesNoAuthP2() = default;

void CGetSettingValuesNoAuthP2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/settings/settingvaluesp2noauth/section/") + encodeValue(section)
               + QStringLiteral("/key/") + encodeValue(key));
}

void CGetSettingValuesNoAuthP2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonArray list = reply.value(QStringLiteral("data")).toArray();
    for (const QJsonValue& item : list)
        values.append(SSettingValue::fromJson(item.toObject()));
}

} // namespace settings
} // namespace kpquellarclient
