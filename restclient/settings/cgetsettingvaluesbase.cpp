#include "cgetsettingvaluesbase.h"

#include "creplyshape.h"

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
    const QJsonValue data = reply.value(QStringLiteral("data"));
    const QJsonArray list = data.toArray();
    for (const QJsonValue& item : list)
        values.append(SSettingValue::fromJson(item.toObject()));
    // The server's "none" is its list without an entry; a reply without the
    // list, or with entries of other types, could not be read.
    const bool read = kprestclient::isListOf(data, {{"section", QJsonValue::String}, {"key", QJsonValue::String},
                                                    {"value", QJsonValue::String}});
    if (!read)
        setReadState(kprestclient::ERead::eUnreadable);
    else
        setReadState(list.isEmpty() ? kprestclient::ERead::eNone : kprestclient::ERead::eFound);
}

QString CGetSettingValuesByKeyBase::keyPath() const
{
    return QStringLiteral("/key/") + encodeValue(key);
}

} // namespace settings
} // namespace kpquellarclient
