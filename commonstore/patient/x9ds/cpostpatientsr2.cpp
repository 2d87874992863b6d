#include "cpostpatientsr2.h"

#include "patient/x9ds/cgetpatientsbychartnor2.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CPostPatientsR2::CPostPatientsR2(kprestclient::IHttpClient* client)
    : CCreateBase(client, ePost)
{
}

CPostPatientsR2::~CPostPatientsR2() = default;

void CPostPatientsR2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/patientsr2"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(patientInfo.toJson()));
}

void CPostPatientsR2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

CApiBase* CPostPatientsR2::newLookup()
{
    auto* lookup = new CGetPatientsByChartNoR2(m_client); // the create base takes it over
    lookup->chartNo = patientInfo.strChartNo;
    return lookup;
}

bool CPostPatientsR2::findOwn(CApiBase* lookup, const QStringList& known)
{
    const SPatientInfo& stored = static_cast<CGetPatientsByChartNoR2*>(lookup)->patientInfo;
    return !known.contains(stored.strChartNo) && stored.strChartNo == patientInfo.strChartNo
           && stored.strFirstName == patientInfo.strFirstName && stored.strLastName == patientInfo.strLastName;
}

namespace {

QString patientKey(const QString& chartNo) { return QStringLiteral("patient ") + chartNo; }

} // namespace

QString CPostPatientsR2::attemptKey() const { return patientKey(patientInfo.strChartNo); }

bool CPostPatientsR2::addIsUnsettled(const QString& chartNo)
{
    return CCreateBase::isUnsettled(patientKey(chartNo));
}

} // namespace x9ds
} // namespace kpquellarclient
