/*
 * Fetches the analysis definitions of all modalities in one request without inputs, and checks the
 * shape of the reply before any definition is taken from it.
 */
#include "cgetanalysesbyallmodalities.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetAnalysesByAllModalities::CGetAnalysesByAllModalities(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetAnalysesByAllModalities::~CGetAnalysesByAllModalities() = default;

void CGetAnalysesByAllModalities::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/analysesbyallmodalities"));
}

void CGetAnalysesByAllModalities::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    // The check comes first because byAllModalities reads a malformed entry as empty instead of
    // failing; on refusal errorCode takes the base class's code and analyses stays as it was.
    if (refuseUnreadable(CReplyJson::byAllModalitiesReads(reply, QStringLiteral("analyses")), QStringLiteral("analysis list"))) {
        errorCode = getErrorCode();
        return;
    }
    setReadState(kprestclient::ERead::eFound);
    analyses += CReplyJson::byAllModalities<SAnalysisInfo>(reply, QStringLiteral("analyses"));
}

} // namespace zezedor
} // namespace kpquellarclient
