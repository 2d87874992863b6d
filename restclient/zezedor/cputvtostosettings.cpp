/*
 * Builds a PUT with the soft-tissue movements of one race, class and landmark, then reads the
 * error pair from the reply. The three names and the movement list are read in buildRequest, so
 * they must be set before it runs.
 */
#include "cputvtostosettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPutVTOSTOSettings::CPutVTOSTOSettings(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

void CPutVTOSTOSettings::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/vtostosettings"));
    setBodyType(eJsonBody);
    QJsonArray movements;
    // buildRequest is not const, so a plain loop could detach the implicitly shared vector and
    // copy it; qAsConst prevents that.
    for (const SSoftTissueMovementInfo& m : qAsConst(softTissueLandmarkMovements)) {
        QJsonObject item;
        item.insert(QStringLiteral("name"), m.name);
        item.insert(QStringLiteral("label"), m.label);
        item.insert(QStringLiteral("x"), m.x);
        item.insert(QStringLiteral("y"), m.y);
        item.insert(QStringLiteral("userUpdated"), m.userUpdated);
        movements.append(item);
    }
    QJsonObject body;
    body.insert(QStringLiteral("raceName"), raceName);
    body.insert(QStringLiteral("className"), className);
    body.insert(QStringLiteral("landmarkName"), landmarkName);
    // Without movements the key is still sent, as an empty array.
    body.insert(QStringLiteral("softTissueLandmarkMovements"), movements);
    setRequestJson(QJsonDocument(body));
}

void CPutVTOSTOSettings::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    // A missing or non-numeric code reads as 0.
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace zezedor
} // namespace kpquellarclient
