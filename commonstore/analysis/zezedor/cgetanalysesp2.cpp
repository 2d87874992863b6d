/*
 * Lists the analyses of one modality: the index is turned into its text for the request path, and
 * the reply's records are added to analyses.
 */
#include "cgetanalysesp2.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetAnalysesP2::CGetAnalysesP2(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetAnalysesP2::~CGetAnalysesP2() = default;

void CGetAnalysesP2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/analysesp2/modality/")
               + encodeValue(CAnalysisCodes::modalityName(modalityIndex)));
}

void CGetAnalysesP2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    // Appends, so entries already in the list stay; a missing or non-array value adds nothing.
    analyses += CReplyJson::records<SAnalysisItem>(reply.value(QStringLiteral("analyses")));
}

} // namespace zezedor
} // namespace kpquellarclient
