/*
 * Fetches the simulation's soft-tissue settings with a GET that takes no inputs, one converted
 * record for each list entry.
 */
#include "cgetvtostosettings.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetVTOSTOSettings::CGetVTOSTOSettings(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    setShareable(true);
}

void CGetVTOSTOSettings::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/vtostosettings"));
}

void CGetVTOSTOSettings::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A missing list reads as empty, so settings stays unchanged and errorCode is the only sign
    // from the reply.
    const QJsonArray list = reply.value(QStringLiteral("vtostoSettings")).toArray();
    for (const QJsonValue& item : list)
        settings.append(SVTOSTOSettingInfo::fromJson(item.toObject()));
}

} // namespace zezedor
} // namespace kpquellarclient
