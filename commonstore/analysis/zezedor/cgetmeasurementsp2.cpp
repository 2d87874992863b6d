/*
 * Lists the measurements of one modality, with a flag in the path beside the modality text, and
 * adds the reply's records to measurements.
 */
#include "cgetmeasurementsp2.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetMeasurementsP2::CGetMeasurementsP2(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetMeasurementsP2::~CGetMeasurementsP2() = default;

void CGetMeasurementsP2::buildRequest()
{
    // The flag is always sent, as the word "true" or "false"; with searchJson unset the path ends
    // in "/searchjson/" and the encoded "false".
    setUrlPath(QStringLiteral("/api/v1/zezedor/measurementsp2/modality/")
               + encodeValue(CAnalysisCodes::modalityName(modalityIndex)) + QStringLiteral("/searchjson/")
               + encodeValue(searchJson ? QStringLiteral("true") : QStringLiteral("false")));
}

void CGetMeasurementsP2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    measurements += CReplyJson::records<SMeasurementItem>(reply.value(QStringLiteral("measurements")));
}

} // namespace zezedor
} // namespace kpquellarclient
