/*
 * Fetches one guideline definition: name and modality index must be set before the path is built,
 * and the reply is read into errorCode and guidelineInfo.
 */
#include "cgetguidelines.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetGuidelines::CGetGuidelines(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetGuidelines::~CGetGuidelines() = default;

void CGetGuidelines::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/guidelines/name/") + encodeValue(name) + QStringLiteral("/modality/")
               + encodeValue(CAnalysisCodes::modalityName(modalityIndex)));
}

void CGetGuidelines::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    // A missing guidelineInfo is read from an empty object, and the result replaces what the
    // member held before.
    guidelineInfo = SGuidelineInfo::fromJson(reply.value(QStringLiteral("guidelineInfo")).toObject());
}

} // namespace zezedor
} // namespace kpquellarclient
