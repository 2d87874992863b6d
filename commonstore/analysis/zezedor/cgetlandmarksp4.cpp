/*
 * Lists the landmarks of one treatment simulation, chosen by an enum value whose matching text
 * goes into the request path.
 */
#include "cgetlandmarksp4.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetLandmarksP4::CGetLandmarksP4(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetLandmarksP4::~CGetLandmarksP4() = default;

void CGetLandmarksP4::buildRequest()
{
    // The enum value is used as an index into simulationNames(), so eProfilogram picks entry 2;
    // the enum and that list must keep the same order.
    setUrlPath(QStringLiteral("/api/v1/zezedor/landmarksp4/simulationname/")
               + encodeValue(CAnalysisCodes::simulationName(simulationName)));
}

void CGetLandmarksP4::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    landmarks += CReplyJson::records<SSimulationLandmarkItem>(reply.value(QStringLiteral("landmarks")));
}

} // namespace zezedor
} // namespace kpquellarclient
