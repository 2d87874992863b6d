#include "cpatientdata.h"

#include "chttpclient.h"
#include "cwaits.h"
#include "data/cserverwait.h"
#include "logsink.h"
#include "patient/fs/cdeletepatientfilesbychartno.h"
#include "patient/x9ds/cgetpatientsbychartnor2.h"
#include "patient/x9ds/cpostpatientsr2.h"
#include "patient/x9ds/cputpatientsbychartnoforrecentlyviewed.h"
#include "patient/x9ds/cputpatientsbychartnor2.h"

namespace kalvora {

using namespace kpquellarclient;

namespace {

const char* const kMain = "Main";

void log(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log(kMain, level, text);
}

QString failureText(const QString& name, int networkError, int errorCode, const QString& chartNo)
{
    return name + QStringLiteral(" : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2), Chart No (%3)")
                      .arg(networkError)
                      .arg(errorCode)
                      .arg(chartNo);
}

QVector<QString> toVector(const QStringList& list)
{
    return QVector<QString>(list.cbegin(), list.cend());
}

// Sends a request that changes nothing locally and logs its outcome.
template <typename Request>
int runPlain(Request* request, const QString& name, const QString& successText, const QString& failureChartNo,
             Logsink::Level timeoutLevel)
{
    const SServerWait wait = waitForRequest(
        request, CWaits::list(), [] {},
        [&](bool ok, int networkError, int errorCode) {
            if (ok)
                log(Logsink::Debug, name + QStringLiteral(" : ") + successText);
            else
                log(Logsink::Info, failureText(name, networkError, errorCode, failureChartNo));
        });
    if (wait.timedOut())
        log(timeoutLevel, name + QStringLiteral(" : Not responding"));
    return wait.result();
}

} // namespace

CPatientData::CPatientData(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CPatientData::~CPatientData() = default;

void CPatientData::setPatientInfo(const CPatientInfo& patient)
{
    m_patient = patient;
    setState(eLoaded, true);
}

void CPatientData::clear()
{
    m_patient.clear();
    setState(eNotLoaded, true);
}

int CPatientData::loadPatientFromServer(const QString& chartNo)
{
    if (m_patient.getChartNo() != chartNo) {
        m_patient.clear();
        setState(eNotLoaded, true);
    }
    if (getState() != eNotLoaded)
        return -1;

    const QString name = QStringLiteral("CGetPatientsByChartNo");
    auto* request = new x9ds::CGetPatientsByChartNoR2(getHttpClient());
    request->chartNo = chartNo;
    bool applied = false;
    const SServerWait wait = waitForRequest(
        request, CWaits::list(), [this] { setState(eLoading, true); },
        [&](bool ok, int networkError, int errorCode) {
            // A reply without the patient's record installs nothing.
            const x9ds::SPatientInfo& info = request->patientInfo;
            if (ok && !info.strChartNo.isEmpty()) {
                CPatientInfo patient;
                patient.setChartNo(info.strChartNo);
                patient.setFirstName(info.strFirstName);
                patient.setLastName(info.strLastName);
                patient.setGender(info.strGender);
                patient.setRace(info.strRace);
                patient.setJob(info.strJob);
                patient.setSocialID(info.strSocialID);
                patient.setPhone(info.strPhone);
                patient.setMobile(info.strMobile);
                patient.setEmail(info.strEmail);
                patient.setAddress(info.strAddress);
                patient.setZipCode(info.strZipCode);
                patient.setPhotoIDName(info.strPhotoIDName);
                patient.setDoctorList(QStringList(info.strlDoctor.cbegin(), info.strlDoctor.cend()));
                patient.setDateOfBirth(QDate::fromString(info.dtBirthdate, Qt::ISODate));
                patient.setAge(CPatientInfo::calculateAge(patient.getDateOfBirth()));
                patient.setRegisteredDateTime(QDateTime::fromString(info.dtRegisteredDateTime, Qt::ISODate));
                patient.setSourceType(static_cast<ESourceType>(info.eSourceType));
                m_patient = patient;
                applied = true;
                setState(eLoaded, true);
            } else {
                log(Logsink::Info, failureText(name, networkError, errorCode, chartNo));
                setState(eNotLoaded, true);
            }
        });
    if (wait.timedOut()) {
        log(Logsink::Debug, name + QStringLiteral(" : Not responding"));
        setState(eNotLoaded, true);
        return -1;
    }
    return applied ? 0 : -1;
}

int CPatientData::addPatientToServer(const CPatientInfo& patient)
{
    auto* request = new x9ds::CPostPatientsR2(getHttpClient());
    x9ds::SPatientInfo& info = request->patientInfo;
    info.dtBirthdate = patient.getDateOfBirth().toString(Qt::ISODate);
    info.dtRegisteredDateTime = QDateTime::currentDateTime().toString(Qt::ISODate);
    info.eSourceType = eKalvoraSourceType;
    info.strAddress = patient.getAddress();
    info.strChartNo = patient.getChartNo();
    info.strEmail = patient.getEmail();
    info.strFirstName = patient.getFirstName();
    info.strGender = patient.getGender();
    info.strLastName = patient.getLastName();
    info.strMobile = patient.getMobile();
    info.strPhone = patient.getPhone();
    info.strPhotoIDName = patient.getPhotoIDName();
    info.strSocialID = patient.getSocialID();
    info.strZipCode = patient.getZipCode();
    info.strRace = patient.getRace();
    info.strJob = patient.getJob();
    info.strlDoctor = toVector(patient.getDoctorList());

    const QString name = QStringLiteral("CPostPatients");
    const SServerWait wait = waitForRequest(
        request, CWaits::list(), [] {},
        [&](bool ok, int networkError, int errorCode) {
            if (ok)
                log(Logsink::Debug, name + QStringLiteral(" : Added a patient (chart no : %1)").arg(patient.getChartNo()));
            else
                log(Logsink::Info, failureText(name, networkError, errorCode, patient.getChartNo()));
        });
    if (wait.timedOut()) {
        log(Logsink::Info, name + QStringLiteral(" : Not responding"));
        return -1;
    }
    if (wait.finished)
        log(Logsink::Debug, name + QStringLiteral(" : Finished processing"));
    return wait.result();
}

int CPatientData::updatePatientOnServer(const QString& chartNo, const CPatientInfo& patient)
{
    auto* request = new x9ds::CPutPatientsByChartNoR2(getHttpClient());
    request->chartNo = chartNo;
    x9ds::SPatientInfo& info = request->patientInfo;
    info.strChartNo = patient.getChartNo();
    info.strLastName = patient.getLastName();
    info.strFirstName = patient.getFirstName();
    info.strGender = patient.getGender();
    info.strEmail = patient.getEmail();
    info.strSocialID = patient.getSocialID();
    info.strPhone = patient.getPhone();
    info.strMobile = patient.getMobile();
    info.strZipCode = patient.getZipCode();
    info.strAddress = patient.getAddress();
    info.strPhotoIDName = patient.getPhotoIDName();
    info.dtBirthdate = patient.getDateOfBirth().toString(Qt::ISODate);
    info.strRace = patient.getRace();
    info.strJob = patient.getJob();
    info.strlDoctor = toVector(patient.getDoctorList());
    info.eSourceType = m_patient.getSourceType();

    const QString name = QStringLiteral("CPutPatientsByChartNo");
    const SServerWait wait = waitForRequest(
        request, CWaits::list(), [] {},
        [&](bool ok, int networkError, int errorCode) {
            if (ok)
                log(Logsink::Debug, name + QStringLiteral(" : Updated the patient (chart no : %1)").arg(chartNo));
            else
                log(Logsink::Info, failureText(name, networkError, errorCode, patient.getChartNo()));
        });
    if (wait.timedOut()) {
        log(Logsink::Info, name + QStringLiteral(" : Not responding"));
        return -1;
    }
    if (wait.finished)
        log(Logsink::Debug, name + QStringLiteral(" : Finished processing"));
    return wait.result();
}

int CPatientData::removePatientOnServer(const QString& chartNo)
{
    auto* request = new fs::CDeletePatientFilesByChartNo(getHttpClient());
    request->chartNo = chartNo;
    return runPlain(request, QStringLiteral("CDeletePatientFilesByChartNo"),
                    QStringLiteral("The patient (chart no : %1) is deleted.").arg(chartNo), chartNo, Logsink::Debug);
}

int CPatientData::addPatientToRecentlyViewedList(const QString& chartNo)
{
    auto* request = new x9ds::CPutPatientsByChartNoForRecentlyViewed(getHttpClient());
    request->chartNo = chartNo;
    return runPlain(request, QStringLiteral("CPutPatientsByChartNoForRecentlyViewed"),
                    QStringLiteral("The patient (chart no : %1) added to recently viewed list.").arg(chartNo), chartNo,
                    Logsink::Debug);
}

} // namespace kalvora
