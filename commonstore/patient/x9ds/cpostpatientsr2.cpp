/*
 * Registers a patient with a POST and supplies the create base with what it needs to recognise an
 * earlier send of the same patient. The base's look-up is a read by chart number, whose single
 * record listedIds and findOwn then judge. The chart number also forms the attempt key and the
 * owner key, under which addIsUnsettled finds adds still waiting for an answer.
 */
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
    // The sought content has the shape toJson gives, so fromJson gets the chart number back out.
    lookup->chartNo = SPatientInfo::fromJson(sought()).strChartNo;
    return lookup;
}

QStringList CPostPatientsR2::listedIds(CApiBase* lookup) const
{
    const SPatientInfo& stored = static_cast<CGetPatientsByChartNoR2*>(lookup)->patientInfo;
    // An empty chart number means the look-up found no patient, so the list holds one id at most.
    return stored.strChartNo.isEmpty() ? QStringList() : QStringList {stored.strChartNo};
}

// A number in known is ruled out even when the names match. With known empty, a stored 100 Ann Lee
// matches a sent 100 Ann Lee; a stored 100 Bob Lee is someone else's patient and gives false.
bool CPostPatientsR2::findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt)
{
    const SPatientInfo& stored = static_cast<CGetPatientsByChartNoR2*>(lookup)->patientInfo;
    const SPatientInfo sent = SPatientInfo::fromJson(attempt);
    if (stored.strChartNo.isEmpty() || known.contains(stored.strChartNo) || stored.strChartNo != sent.strChartNo
        || stored.strFirstName != sent.strFirstName || stored.strLastName != sent.strLastName)
        return false;
    storedChartNo = stored.strChartNo;
    return true;
}

namespace {

QString patientKey(const QString& chartNo, const QString& attemptId)
{
    // Without an attempt id the key is the chart number's, such as "patient 100", the same one
    // attemptKey returns; both must stay equal or addIsUnsettled misses the add.
    return attemptId.isEmpty()
               ? QStringLiteral("patient ") + chartNo
               : CCreateBase::identityKey(CApiBase::ePost, QStringLiteral("/api/v1/x9ds/patientsr2"), attemptId);
}

} // namespace

QString CPostPatientsR2::attemptKey() const { return patientKey(patientInfo.strChartNo, QString()); }

bool CPostPatientsR2::addIsUnsettled(const QString& chartNo, const QString& attemptId)
{
    if (CCreateBase::isUnsettled(patientKey(chartNo, attemptId)))
        return true;
    // Another dialog's (or an earlier run's) add of that chart number: this add settles it first.
    for (const auto& create :
         CCreateBase::unsettledOf(CApiBase::ePost, QStringLiteral("/api/v1/x9ds/patientsr2"), CCreateOwner::keyOf({chartNo})))
        if (create.owner == CCreateOwner::keyOf({chartNo}))
            return true;
    return false;
}

CCreateOwner CPostPatientsR2::ownerKey() const { return CCreateOwner::of({patientInfo.strChartNo}); }

} // namespace x9ds
} // namespace kpquellarclient
