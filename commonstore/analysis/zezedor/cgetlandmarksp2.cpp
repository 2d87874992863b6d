/*
 * Lists the landmarks of one modality; modalityIndex selects the text sent in the path, and the
 * reply's records end up in landmarks.
 */
#include "cgetlandmarksp2.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetLandmarksP2::CGetLandmarksP2(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetLandmarksP2::~CGetLandmarksP2() = default;

void CGetLandmarksP2::buildRequest()
{
    // The path carries the text and not the number, so the order of the modality list decides what
    // an index asks for.
    setUrlPath(QStringLiteral("/api/v1/zezedor/landmarksp2/modality/")
               + encodeValue(CAnalysisCodes::modalityName(modalityIndex)));
}

void CGetLandmarksP2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    landmarks += CReplyJson::records<SLandmarkItem>(reply.value(QStringLiteral("landmarks")));
}

} // namespace zezedor
} // namespace kpquellarclient
