/*
 * Fetches the version list with a plain GET and unpacks the JSON reply into the public output
 * fields.
 */
#include "cgetorthodataversion.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetOrthoDataVersion::CGetOrthoDataVersion(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetOrthoDataVersion::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/orthodataversions"));
}

void CGetOrthoDataVersion::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    // A missing or non-numeric errorCode reads as 0, the same as the field's initial value.
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // Cleared first so that parsing again replaces the list; a missing or non-array value leaves
    // it empty.
    orthoDataVersions.clear();
    for (const QJsonValue& value : reply.value(QStringLiteral("orthoDataVersions")).toArray()) {
        const QJsonObject o = value.toObject();
        SOrthoDataVersion version;
        version.number = o.value(QStringLiteral("number")).toInt();
        version.date = o.value(QStringLiteral("date")).toString();
        version.description = o.value(QStringLiteral("description")).toString();
        version.migrated = o.value(QStringLiteral("migrated")).toBool();
        orthoDataVersions.append(version);
    }
}

} // namespace zezedor
} // namespace kpquellarclient
