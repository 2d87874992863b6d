/*
 * Fetches the landmark definitions of all modalities in one request; the reply is first validated,
 * then marked as found, then flattened into landmarks.
 */
#include "cgetlandmarksbyallmodalities.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetLandmarksByAllModalities::CGetLandmarksByAllModalities(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetLandmarksByAllModalities::~CGetLandmarksByAllModalities() = default;

void CGetLandmarksByAllModalities::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/landmarksbyallmodalities"));
}

void CGetLandmarksByAllModalities::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    if (refuseUnreadable(CReplyJson::byAllModalitiesReads(reply, QStringLiteral("landmarks")), QStringLiteral("landmark list"))) {
        errorCode = getErrorCode();
        return;
    }
    // Reached only after the shape check, so an empty "modalities" list also counts as found: it
    // passes the check and simply adds no pairs.
    setReadState(kprestclient::ERead::eFound);
    landmarks += CReplyJson::byAllModalities<SLandmarkInfo>(reply, QStringLiteral("landmarks"));
}

} // namespace zezedor
} // namespace kpquellarclient
