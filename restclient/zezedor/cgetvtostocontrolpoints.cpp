/*
 * Fetches the simulation's control points with a GET that takes no inputs, and converts the
 * reply's list entry by entry in its order.
 */
#include "cgetvtostocontrolpoints.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetVTOSTOControlPoints::CGetVTOSTOControlPoints(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    setShareable(true);
}

void CGetVTOSTOControlPoints::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/vtostocontrolpoints"));
}

void CGetVTOSTOControlPoints::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A value that is no array yields an empty list, so the parse ends with no points added and no
    // error raised here.
    const QJsonArray list = reply.value(QStringLiteral("vtostoControlPoints")).toArray();
    for (const QJsonValue& item : list)
        controlPoints.append(SVTOSTOControlPointInfo::fromJson(item.toObject()));
}

} // namespace zezedor
} // namespace kpquellarclient
