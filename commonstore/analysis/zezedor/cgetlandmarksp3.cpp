/*
 * Lists the landmarks that match both a type code and a modality, each held as an index and sent
 * as its text.
 */
#include "cgetlandmarksp3.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetLandmarksP3::CGetLandmarksP3(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetLandmarksP3::~CGetLandmarksP3() = default;

void CGetLandmarksP3::buildRequest()
{
    // The type index counts from 0 in "HL, SL, KO, SO, CL", so 2 sends "KO"; -1 or 5 gives an
    // empty text.
    setUrlPath(QStringLiteral("/api/v1/zezedor/landmarksp3/type/") + encodeValue(landmarkTypeNameAt(landmarkType))
               + QStringLiteral("/modality/") + encodeValue(CAnalysisCodes::modalityName(modalityIndex)));
}

void CGetLandmarksP3::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    landmarks += CReplyJson::records<SLandmarkItem>(reply.value(QStringLiteral("landmarks")));
}

} // namespace zezedor
} // namespace kpquellarclient
