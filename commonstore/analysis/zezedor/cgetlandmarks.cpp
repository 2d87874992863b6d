/*
 * Fetches one landmark definition, addressed by name and modality text in the path, and reads the
 * reply into errorCode and landmarkInfo.
 */
#include "cgetlandmarks.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetLandmarks::CGetLandmarks(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetLandmarks::~CGetLandmarks() = default;

void CGetLandmarks::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/landmarks/name/") + encodeValue(name) + QStringLiteral("/modality/")
               + encodeValue(CAnalysisCodes::modalityName(modalityIndex)));
}

void CGetLandmarks::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    // A missing, non-numeric or fractional errorCode reads as 0, the same value as an explicit 0
    // in the reply.
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    landmarkInfo = SLandmarkInfo::fromJson(reply.value(QStringLiteral("landmarkInfo")).toObject());
}

} // namespace zezedor
} // namespace kpquellarclient
