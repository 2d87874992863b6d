/*
 * Fetches the measurement definitions of all modalities in one request, and reports a malformed
 * reply through errorCode instead of passing it on as a short list.
 */
#include "cgetmeasurementsbyallmodalities.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetMeasurementsByAllModalities::CGetMeasurementsByAllModalities(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetMeasurementsByAllModalities::~CGetMeasurementsByAllModalities() = default;

void CGetMeasurementsByAllModalities::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/measurementsbyallmodalities"));
}

void CGetMeasurementsByAllModalities::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = CReplyJson::toInt(reply.value(QStringLiteral("errorCode")));
    if (refuseUnreadable(CReplyJson::byAllModalitiesReads(reply, QStringLiteral("measurements")), QStringLiteral("measurement list"))) {
        // Replaces the value read from the reply, which may be 0, with the base class's code, so
        // that both agree once the reply is refused.
        errorCode = getErrorCode();
        return;
    }
    setReadState(kprestclient::ERead::eFound);
    measurements += CReplyJson::byAllModalities<SMeasurementInfo>(reply, QStringLiteral("measurements"));
}

} // namespace zezedor
} // namespace kpquellarclient
