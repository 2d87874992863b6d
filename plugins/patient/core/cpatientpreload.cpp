#include "cpatientpreload.h"

#include "capibase.h"
#include "chttpclient.h"
#include "creplyshare.h"
#include "data/recordset/srecordsetkey.h"
#include "data/recordset/zezedor/cgetrecordsetimages.h"
#include "data/recordset/zezedor/cgetrecordsets.h"
#include "datetimetext.h"
#include "logsink.h"
#include "patient/x9ds/cgetpatientsbychartnor2.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/crequestgroup.h"
#include "vtosto/zezedor/cgetvtostodata.h"
#include "x9ds/cgetattendingdoctorsforchartno.h"
#include "x9ds/cgetdoctors.h"
#include "x9ds/cpostimagesbychartno.h"
#include "zezedor/cgetpatientcharts.h"
#include "zezedor/cgetschedulesr3.h"

#include <QDateTime>
#include <QNetworkReply>

#include <functional>

namespace kalvora {

namespace {

using namespace kpquellarclient;

// One round of reads in flight at once, a request group; each request goes
// when the round does. A failure is logged and named as the round's.
class CRound
{
public:
    explicit CRound(QString* failed)
        : m_failed(failed)
    {
        m_group.setReason(QStringLiteral("loadPatientFromServer"));
    }
    void add(CApiBase* request, const QString& name, std::function<void()> onAnswer = {})
    {
        m_group.add(request, name, [name, onAnswer](bool ok, int networkError, int errorCode) {
            if (!ok)
                Logsink::GetInstance().Log("Main", Logsink::Info,
                    QStringLiteral("%1 : QNetworkReply::NetworkError (%2), Quellar Response Error Code (%3)")
                        .arg(name).arg(networkError).arg(errorCode));
            else if (onAnswer)
                onAnswer();
        });
    }
    // Waits for every read of the round, up to the first that failed; true when each was answered.
    bool wait(int waitMs)
    {
        const CRequestGroup::SResult result = m_group.wait(waitMs, CRequestGroup::eFirstFailure);
        const int first = result.firstFailure();
        if (first < 0)
            return true;
        if (m_failed) {
            const CRequestGroup::SOutcome& outcome = m_group.outcome(first);
            // A connection that failed says nothing of the read that met it first;
            // a POST that met a closed connection cannot send its body again.
            const bool unreached = (outcome.networkError > QNetworkReply::NoError
                                    && outcome.networkError < QNetworkReply::ProxyConnectionRefusedError)
                                   || outcome.networkError == QNetworkReply::ContentReSendError;
            *m_failed = outcome.state == CRequestGroup::eTimedOut ? QStringLiteral("not responding")
                        : unreached                               ? QStringLiteral("not reachable")
                                                                  : outcome.name;
        }
        return false;
    }

private:
    CRequestGroup m_group;
    QString* m_failed = nullptr;
};

// A read the switch makes later anyway, sent now so that it answers from the
// reply share then; it is not waited for and its failure is that read's own.
// It goes on the side connections, beside the reads the switch waits on.
void prefetch(CApiBase* request)
{
    request->setAside(true);
    QObject::connect(request, &CApiBase::signalFinished, request, &QObject::deleteLater);
    if (request->send() != 0)
        request->deleteLater();
}

} // namespace

bool CPatientPreload::run(kprestclient::CHttpClient* client, const QString& chartNo, int waitMs, QString* failed,
                          QVector<x9ds::SImageInfo>* patientImages)
{
    if (!client)
        return false;
    const bool sharing = client->replyShare() && client->replyShare()->isOpen();
    QVector<SRecordsetKey> keys;
    {
        CRound first(failed);
        auto* patient = new x9ds::CGetPatientsByChartNoR2(client);
        patient->chartNo = chartNo;
        first.add(patient, QStringLiteral("CGetPatientsByChartNo"));
        auto* recordsets = new zezedor::CGetRecordsets(client);
        recordsets->chartNo = chartNo;
        first.add(recordsets, QStringLiteral("CGetRecordsetsByChartNo"), [recordsets, &keys] {
            for (const zezedor::SRecordsetInfo& info : recordsets->recordsets)
                keys.append(SRecordsetKey(QDate::fromString(info.createdDate, Qt::ISODate), info.seqNo));
        });
        // The coming appointments, as the patient tab's time line asks for them.
        auto* schedules = new zezedor::CGetSchedulesR3(client);
        schedules->startTimestamp = QDateTime(currentDate(), QTime(0, 0)).toString(Qt::ISODate);
        schedules->endTimestamp = QDateTime(QDate(2999, 12, 31), QTime(0, 0)).toString(Qt::ISODate);
        first.add(schedules, QStringLiteral("CGetSchedulesR3"));
        // The image list as the recordset data reads it when the patient becomes current.
        auto* images = CFileTransferHelper::patientImageListRequest(client, chartNo);
        first.add(images, QStringLiteral("CPostImagesByChartNo"), [images, patientImages] {
            if (patientImages)
                *patientImages = images->imageList;
        });
        // The doctors, the patient's attending doctors and charts depend on no answer.
        if (sharing) {
            prefetch(new x9ds::CGetDoctors(client));
            auto* attending = new x9ds::CGetAttendingDoctorsForChartNo(client);
            attending->chartNo = chartNo;
            prefetch(attending);
            auto* charts = new zezedor::CGetPatientCharts(client);
            charts->chartNo = chartNo;
            prefetch(charts);
        }
        if (!first.wait(waitMs))
            return false;
    }
    CRound second(failed);
    QVector<QPair<SRecordsetKey, QStringList>> listed;
    for (const SRecordsetKey& key : qAsConst(keys)) {
        auto* images = new zezedor::CGetRecordsetImages(client);
        images->chartNo = chartNo;
        images->createdDate = dateToString(key.createdDate, QStringLiteral("yyyy-MM-dd"));
        images->seqNo = key.number;
        second.add(images, QStringLiteral("CGetRecordsetImages"), [images, key, &listed] {
            QStringList names;
            for (const zezedor::SRecordsetImageInfo& image : images->images)
                names << image.fileName;
            listed.append({key, names});
        });
    }
    // The simulation entries go on the side connections: the thumbnails wait
    // only for the image lists.
    for (const SRecordsetKey& key : qAsConst(keys)) {
        auto* entries = new zezedor::CGetVTOSTOData(client);
        entries->chartNo = chartNo;
        entries->createdDate = key.createdDate.toString(QStringLiteral("yyyy-MM-dd"));
        entries->seqNo = key.number;
        entries->setAside(true);
        second.add(entries, QStringLiteral("CGetVTOSTOData"));
    }
    if (!second.wait(waitMs))
        return false;
    // The thumbnails this workstation lacks, every recordset's at once, not
    // waited for: the panes show each as it comes, after the patient shows.
    // One that does not come is fetched again where it shows.
    CThumbnailManager::startThumbnailsOfRecordsets(chartNo, listed);
    return true;
}

} // namespace kalvora
