#include "clookuprequest.h"

#include <QJsonArray>

namespace kpquellarclient {

CLookupRequest::CLookupRequest(kprestclient::IHttpClient* client, QString urlPath)
    : CApiBase(client, eGet)
    , m_urlPath(std::move(urlPath))
{
}

void CLookupRequest::buildRequest() { setUrlPath(m_urlPath); }

void CLookupRequest::parseReply() { reply = m_replyJson.object(); }

bool CLookupRequest::holdsRecordNamed(const QString& name, const QString& key) const
{
    auto named = [&](const QJsonValue& value) {
        return value.isObject() && value.toObject().value(key).toString() == name;
    };
    for (const QJsonValue& member : reply) {
        if (named(member))
            return true;
        if (!member.isArray())
            continue;
        for (const QJsonValue& entry : member.toArray())
            if (named(entry))
                return true;
    }
    return false;
}

} // namespace kpquellarclient
