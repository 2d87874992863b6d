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
#include "vtosto/zezedor/cgetvtostodata.h"
#include "x9ds/cgetattendingdoctorsforchartno.h"
#include "x9ds/cgetdoctors.h"
#include "x9ds/cpostimagesbychartno.h"
#include "zezedor/cgetpatientcharts.h"
#include "zezedor/cgetschedulesr3.h"

#include <QDateTime>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

namespace kalvora {

namespace {

using namespace kpquellarclient;

// One round of reads in flight at once; each request goes when the round does.
class CRound
{
public:
    explicit CRound(QString* failed)
        : m_failed(failed)
    {
    }
    ~CRound()
    {
        for (const QPointer<CApiBase>& request : m_requests)
            if (request)
                request->deleteLater();
    }
    void add(CApiBase* request, const QString& name, std::function<void()> onAnswer = {})
    {
        m_requests.push_back(request);
        if (request->send() != 0) {
            fail(name);
            return;
        }
        ++m_pending;
        QObject::connect(request, &CApiBase::signalFinished, &m_loop, [this, request, name, onAnswer](bool ok) {
            --m_pending;
            if (!ok) {
                Logsink::GetInstance().Log("Main", Logsink::Info,
                    QStringLiteral("%1 : QNetworkReply::NetworkError (%2), Quellar Response Error Code (%3)")
                        .arg(name).arg(request->getNetworkError()).arg(request->getErrorCode()));
                fail(name);
            } else if (onAnswer) {
                onAnswer();
            }
            if (m_pending == 0)
                m_loop.quit();
        });
    }
    // Waits for every read of the round; true when each was answered.
    bool wait(int waitMs)
    {
        if (m_pending > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &m_loop, &QEventLoop::quit);
            timer.start(waitMs);
            m_loop.exec();
            if (m_pending > 0)
                fail(QStringLiteral("not responding"));
        }
        return m_ok;
    }

private:
    void fail(const QString& name)
    {
        if (m_ok && m_failed)
            *m_failed = name;
        m_ok = false;
    }

    QEventLoop m_loop;
    std::vector<QPointer<CApiBase>> m_requests;
    QString* m_failed = nullptr;
    int m_pending = 0;
    bool m_ok = true;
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
        // The doctors and the patient's attending doctors depend on no answer.
        if (sharing) {
            prefetch(new x9ds::CGetDoctors(client));
            auto* attending = new x9ds::CGetAttendingDoctorsForChartNo(client);
            attending->chartNo = chartNo;
            prefetch(attending);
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
    // The simulation entries and the charts go on the side connections: the
    // thumbnails wait only for the image lists.
    for (const SRecordsetKey& key : qAsConst(keys)) {
        auto* entries = new zezedor::CGetVTOSTOData(client);
        entries->chartNo = chartNo;
        entries->createdDate = key.createdDate.toString(QStringLiteral("yyyy-MM-dd"));
        entries->seqNo = key.number;
        entries->setAside(true);
        second.add(entries, QStringLiteral("CGetVTOSTOData"));
    }
    if (sharing) {
        auto* charts = new zezedor::CGetPatientCharts(client);
        charts->chartNo = chartNo;
        prefetch(charts);
    }
    if (!second.wait(waitMs))
        return false;
    // The thumbnails this workstation lacks, every recordset's at once; the
    // lists and panes that show them then find them here. One that does not
    // come is fetched again where it shows.
    CThumbnailManager::downloadThumbnailsOfRecordsets(chartNo, listed);
    return true;
}

} // namespace kalvora
