#include "cpostrecentpatientsbase.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CPostRecentPatientsBase::CPostRecentPatientsBase(kprestclient::IHttpClient* client, const QString& urlPath)
    : CApiBase(client, ePost)
    , m_urlPath(urlPath)
{
}

void CPostRecentPatientsBase::buildRequest()
{
    setUrlPath(m_urlPath);
    setBodyType(eJsonBody);
    QJsonObject pair;
    pair.insert(QStringLiteral("first"), accountName);
    if (doctorAccountSelect != -1)
        pair.insert(QStringLiteral("second"), doctorAccountSelectName(doctorAccountSelect));
    QJsonObject body;
    body.insert(QStringLiteral("DoctorNameAccountTypePair"), pair);
    body.insert(QStringLiteral("pageNum"), pageNum);
    body.insert(QStringLiteral("numItems"), numItems);
    setRequestJson(QJsonDocument(body));
}

void CPostRecentPatientsBase::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    if (refuseMalformedList(reply.value(QStringLiteral("searchedPatientList")), QStringLiteral("patients"))) {
        errorCode = -1;
        return;
    }
    readSearchedPatients(reply.value(QStringLiteral("searchedPatientList")).toArray(), &searchedPatientList, numItems);
}

CPostPatientsByNumListForRecentlyViewed::CPostPatientsByNumListForRecentlyViewed(kprestclient::IHttpClient* client)
    : CPostRecentPatientsBase(client, QStringLiteral("/api/v1/x9ds/patientsbynumlistforrecentlyviewed"))
{
}

CPostPatientsByNumListForRecentlyScheduled::CPostPatientsByNumListForRecentlyScheduled(
    kprestclient::IHttpClient* client)
    : CPostRecentPatientsBase(client, QStringLiteral("/api/v1/x9ds/patientsbynumlistforrecentlyscheduled"))
{
}

CPostPatientsByRecentlyAdded::CPostPatientsByRecentlyAdded(kprestclient::IHttpClient* client)
    : CPostRecentPatientsBase(client, QStringLiteral("/api/v1/x9ds/patientsbyrecentlyadded"))
{
}

} // namespace x9ds
} // namespace kpquellarclient
