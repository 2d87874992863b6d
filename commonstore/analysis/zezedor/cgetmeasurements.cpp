/*
 * Fetches one measurement definition, with name and modality text as separate path values, and
 * reads the reply into errorCode and measurementInfo.
 */
#include "cgetmeasurements.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetMeasurements::CGetMeasurements(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetMeasurements::~CGetMeasurements() = default;

void CGetMeasurements::buildRequest()
{
    // Both values go through encodeValue one at a time, so the slashes that separate the path's
    // parts are not passed through it.
    setUrlPath(QStringLiteral("/api/v1/zezedor/measurements/name/") + encodeValue(name) + QStringLiteral("/modality/")
               + encodeValue(CAnalysisCodes::modalityName(modalityIndex)));
}

void CGetMeasurements::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    measurementInfo = SMeasurementInfo::fromJson(reply.value(QStringLiteral("measurementInfo")).toObject());
}

} // namespace zezedor
} // namespace kpquellarclient
