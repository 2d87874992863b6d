#include "clookuprequest.h"

#include <QJsonArray>

namespace kpquellarclient {

CLookupRequest::CLookupRequest(kprestclient::IHttpClient* client, QString urlPath)
    : CApiBase(client, eGet)
    , m_urlPath(std::move(urlPath))
{
}

void CLookupRequest::buildRequest() { setUrlPath(m_urlPath); }

void CLookupRequest::parseReply()
{
    reply = m_replyJson.object();
    // Which member holds the records is the create's to know: the reply is
    // read when one holds a record or a list of records; a code, texts or
    // nulls alone list nothing to go by.
    for (auto it = reply.begin(); it != reply.end(); ++it) {
        if (it.key() == QLatin1String("errorCode") || it.key() == QLatin1String("errorMessage"))
            continue;
        bool records = it.value().isObject() || it.value().isArray();
        for (const QJsonValue& entry : it.value().toArray())
            records = records && entry.isObject();
        if (records) {
            setReadState(kprestclient::ERead::eFound);
            return;
        }
    }
}

QStringList CLookupRequest::recordNames(const QString& key) const
{
    QStringList names;
    auto take = [&](const QJsonValue& value) {
        if (value.isObject() && value.toObject().value(key).isString())
            names << value.toObject().value(key).toString();
    };
    for (const QJsonValue& member : reply) {
        take(member);
        if (member.isArray())
            for (const QJsonValue& entry : member.toArray())
                take(entry);
    }
    return names;
}

bool CLookupRequest::holdsRecordNamed(const QString& name, const QString& key) const
{
    return recordNames(key).contains(name);
}

} // namespace kpquellarclient
