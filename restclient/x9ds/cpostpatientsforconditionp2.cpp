#include "cpostpatientsforconditionp2.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CPostPatientsForConditionP2::CPostPatientsForConditionP2(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

void CPostPatientsForConditionP2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/patientsforconditionp2"));
    setBodyType(eJsonBody);
    QJsonObject doctors;
    if (condition.doctorAccountSelect != -1)
        doctors.insert(QStringLiteral("select"), doctorAccountSelectName(condition.doctorAccountSelect));
    doctors.insert(QStringLiteral("accountName"), condition.accountName);
    QJsonObject search;
    if (condition.searchMethod != -1)
        search.insert(QStringLiteral("method"), searchMethodName(condition.searchMethod));
    search.insert(QStringLiteral("recordsetCreatedTimeFrom"), condition.recordsetCreatedTimeFrom);
    search.insert(QStringLiteral("recordsetCreatedTimeTo"), condition.recordsetCreatedTimeTo);
    search.insert(QStringLiteral("keyword"), condition.keyword);
    QJsonObject body;
    body.insert(QStringLiteral("pageNum"), pageNum);
    body.insert(QStringLiteral("numItems"), numItems);
    body.insert(QStringLiteral("doctors"), doctors);
    body.insert(QStringLiteral("search"), search);
    setRequestJson(QJsonDocument(body));
}

void CPostPatientsForConditionP2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    if (refuseMalformedList(reply.value(QStringLiteral("searchedPatientList")), QStringLiteral("patients"))) {
        errorCode = -1;
        return;
    }
    readSearchedPatients(reply.value(QStringLiteral("searchedPatientList")).toArray(), &searchedPatientList, numItems);
    n_cnt = reply.value(QStringLiteral("n_cnt")).toInt();
}

} // namespace x9ds
} // namespace kpquellarclient
