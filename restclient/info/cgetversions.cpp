/*
 * Fetches the current version name and the list of versions with a GET that takes no inputs,
 * leaving the decoding of a list item to SVersionInfo::fromJson().
 */
#include "cgetversions.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace info {

CGetVersions::CGetVersions(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetVersions::~CGetVersions() = default;

void CGetVersions::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/info/versions"));
}

void CGetVersions::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    currentVersionName = reply.value(QStringLiteral("currentVersionName")).toString();
    // An absent or non-array "versions" gives an empty array, so nothing is appended. An item that
    // is not an object still adds an entry, with empty fields.
    const QJsonArray list = reply.value(QStringLiteral("versions")).toArray();
    for (const QJsonValue& item : list)
        versions.append(SVersionInfo::fromJson(item.toObject()));
}

} // namespace info
} // namespace kpquellarclient
