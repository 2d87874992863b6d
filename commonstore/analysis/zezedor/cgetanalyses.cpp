/*
 * Fetches one analysis definition: the caller's name and modality index go into the request path,
 * and the JSON reply is read into errorCode and analysisInfo.
 */
#include "cgetanalyses.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetAnalyses::CGetAnalyses(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetAnalyses::~CGetAnalyses() = default;

void CGetAnalyses::buildRequest()
{
    // An index outside the modality list, such as the default -1, gives an empty modality text.
    setUrlPath(QStringLiteral("/api/v1/zezedor/analyses/name/") + encodeValue(name) + QStringLiteral("/modality/")
               + encodeValue(CAnalysisCodes::modalityName(modalityIndex)));
}

void CGetAnalyses::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    analysisInfo = SAnalysisInfo::fromJson(reply.value(QStringLiteral("analysisInfo")).toObject());
}

} // namespace zezedor
} // namespace kpquellarclient
