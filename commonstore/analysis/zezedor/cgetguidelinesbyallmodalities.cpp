/*
 * Fetches the guideline definitions of all modalities in one request, refusing a reply whose lists
 * are malformed rather than presenting it as an empty result.
 */
#include "cgetguidelinesbyallmodalities.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetGuidelinesByAllModalities::CGetGuidelinesByAllModalities(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetGuidelinesByAllModalities::~CGetGuidelinesByAllModalities() = default;

void CGetGuidelinesByAllModalities::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/guidelinesbyallmodalities"));
}

void CGetGuidelinesByAllModalities::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    // One bad entry is enough to refuse the whole reply: a modality whose "guidelines" is missing
    // or no array stops here, and no part of the list is added.
    if (refuseUnreadable(CReplyJson::byAllModalitiesReads(reply, QStringLiteral("guidelines")), QStringLiteral("guideline list"))) {
        errorCode = getErrorCode();
        return;
    }
    setReadState(kprestclient::ERead::eFound);
    guidelines += CReplyJson::byAllModalities<SGuidelineInfo>(reply, QStringLiteral("guidelines"));
}

} // namespace zezedor
} // namespace kpquellarclient
