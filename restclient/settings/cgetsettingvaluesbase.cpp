#include "cgetsettingvaluesbase.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace settings {

CGetSettingValuesBase::CGetSettingValuesBase(kprestclient::IHttpClient* client, QString sectionPath)
    : CApiBase(client, eGet)
    , m_sectionPath(std::move(sectionPath))
{
}

void CGetSettingValuesBase::buildRequest()
{
    setUrlPath(m_sectionPath + encodeValue(section) + keyPath());
}

QString CGetSettingValuesBase::keyPath() const
{
    return QString();
}

void CGetSettingValuesBase::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonArray list = reply.value(QStringLiteral("data")).toArray();
    for (const QJsonValue& item : list)
        values.append(SSettingValue::fromJson(item.toObject()));
}

QString CGetSettingValuesByKeyBase::keyPath() const
{
    return QStringLiteral("/key/") + encodeValue(key);
}

} // namespace settings
} // namespace kpquellarclient
