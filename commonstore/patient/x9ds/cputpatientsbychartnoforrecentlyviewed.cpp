/*
 * Tells the server, by a PUT, that a patient was viewed, and keeps the error code and message it
 * answers.
 */
#include "cputpatientsbychartnoforrecentlyviewed.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CPutPatientsByChartNoForRecentlyViewed::CPutPatientsByChartNoForRecentlyViewed(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

CPutPatientsByChartNoForRecentlyViewed::~CPutPatientsByChartNoForRecentlyViewed() = default;

void CPutPatientsByChartNoForRecentlyViewed::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/patientsbychartnoforrecentlyviewed"));
    setBodyType(eJsonBody);
    QJsonObject body;
    // The chart number travels in the body, not in the path as in the look-ups, so it needs no URL
    // encoding.
    body.insert(QStringLiteral("strChartNo"), chartNo);
    setRequestJson(QJsonDocument(body));
}

void CPutPatientsByChartNoForRecentlyViewed::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    // A reply without this key reads as 0, and one without a message leaves the text empty.
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace x9ds
} // namespace kpquellarclient
