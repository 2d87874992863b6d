/*
 * Carries out one tracing as a chain of steps driven by run(). The requests and storage transfers
 * are asynchronous underneath; all but the log-out are waited for in a request group, which ends
 * on completion or at a time bound. logIn() leaves the session in m_session, which the storage
 * set-up, the tracing request and the log-out read. requestTracing() leaves the answer in
 * m_result, from which writeResultFile() builds the JSON. The steps therefore depend on their
 * order: log in first, and write the file only after the request returned 0.
 */
#include "cdovidadatracingnimbrel.h"

#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "bucketlink.h"
#include "cautoblocker.h"
#include "cnimbrelsignindialog.h"
#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "settingshare.h"
#include "transfer/crequestgroup.h"
#include "translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>
#include "cdurablefile.h"
#include <QTimer>
#include <QtConcurrent>

using namespace kpnimbrelwebclient::nimbrel;

namespace {

const char* const kComponent = "Analysis";

using kalvora::msg;

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log(kComponent, level, text); }

QString notConnected()
{
    return msg("Failed to connect to NIMBREL Web.") + msg("Please make sure that your computer is connected to the internet.");
}

QString timedOut() { return msg("Your connection to NIMBREL Web has timed out.") + msg("Please try again."); }

kalvora::CSettingData* settings() { return kalvora::CCommonstore::getInstance().getSettingData(); }

// Null while there is no setting data, so callers test the pointer before they read addresses,
// bucket or time-outs from it.
kalvora::CLocalSettingData* local()
{
    kalvora::CSettingData* s = settings();
    return s ? s->getLocalSettingData() : nullptr;
}

} // namespace

CDoviDadaTracingNimbrel::CDoviDadaTracingNimbrel(QObject* parent)
    : QObject(parent)
{
}

// The progress dialog is created without a Qt parent, so no other object deletes it. It is still
// null if no upload was ever started.
CDoviDadaTracingNimbrel::~CDoviDadaTracingNimbrel() { delete m_pProgress; }

QWidget* CDoviDadaTracingNimbrel::parentWidget() const { return qobject_cast<QWidget*>(parent()); }

int CDoviDadaTracingNimbrel::syncWait() { return kalvora::CWaits::get("SYNCCALL", kalvora::CWaits::kTransfer); }

// The early returns happen only before a log-in has succeeded. From then on the log-out is reached
// whether or not the upload and the tracing work.
int CDoviDadaTracingNimbrel::run(const QString& imagePath, const QString& outputFolder)
{
    // A result of an earlier tracing of a same-named file is never this one's.
    QFile::remove(QStringLiteral("%1/%2.json").arg(outputFolder, QFileInfo(imagePath).fileName()));
    kalvora::CLocalSettingData* localSettings = local();
    // Set on every run, so an address changed in the settings takes effect at the next tracing.
    m_client.setBaseUrl(QStringLiteral("https://%1").arg(localSettings ? localSettings->getNimbrelApiAddress() : QString()));

    kalvora::CSettingData* s = settings();
    kalvora::CSharingSettingData::CService* service = s ? s->getSharingSettingData()->getService() : nullptr;
    // Without a stored account there is nothing to refuse: the dialog asks first.
    const bool stored = service && service->hasNIMBRELAccount();
    // The order of the test matters: `stored` is false when `service` is null, and the short
    // circuit then keeps the pointer from being used. When a stored account is refused, logIn()
    // has already shown its message before the dialog opens.
    if (!stored || logIn(service->getNIMBRELId(), service->getNIMBRELPassword()) != 0) {
        CNimbrelSigninDialog dialog;
        if (dialog.exec() != QDialog::Accepted)
            return -1;
        if (logIn(dialog.getID(), dialog.getPassword()) != 0)
            return -1;
        // Reached only after the log-in worked, so a mistyped password never replaces the stored
        // one.
        if (dialog.isRemembered() && service)
            rememberAccount(service, dialog.getID(), dialog.getPassword());
    }

    // Stays -1 when the upload yields no key; in that case there is also no object to trace or to
    // remove.
    int result = -1;
    const QString key = upload(imagePath);
    if (!key.isEmpty()) {
        log(Logsink::Info, QStringLiteral("AWS S3 Uploaded : %1").arg(key));
        if (m_pProgress)
            m_pProgress->setLabelText(QStringLiteral("Tracing..."));
        result = requestTracing(key);
        // The service keeps no copy of the patient's X-ray once it has answered.
        removeUploadedObject(key);
    }
    if (m_pProgress)
        m_pProgress->close();
    // Comes after the removal because the storage set-up there still carries the session.
    logOut();
    // After a failed request m_result may still hold the answer of an earlier run, so the file is
    // written only for a result of 0.
    if (result == 0 && !writeResultFile(imagePath, outputFolder))
        log(Logsink::Critical, QStringLiteral("Failed to write the tracing result of %1").arg(imagePath));
    return result;
}

// The new account has to be in the settings object before publishing, since the publishing call is
// not given it. If publishing fails, the former values go back in, so that the settings in memory
// do not show an account that was not kept.
void CDoviDadaTracingNimbrel::rememberAccount(kalvora::CSharingSettingData::CService* service, const QString& id,
                                              const QString& password)
{
    const QString formerId = service->getNIMBRELId();
    const QString formerPassword = service->getNIMBRELPassword();
    service->setNIMBRELId(id);
    service->setNIMBRELPassword(password);
    // Kept where the shared settings are kept: the setting file and, merged, the server's copy.
    if (kalvora::publishSharingSettings(parentWidget()))
        return;
    service->setNIMBRELId(formerId);
    service->setNIMBRELPassword(formerPassword);
    log(Logsink::Warning, QStringLiteral("Failed to keep the NIMBREL account in the sharing settings"));
    kalvora::showMessageBox(msg("WARNING"), msg("The account could not be kept for the next sign-in."), 2,
                            parentWidget());
}

// Used by the upload and by the removal, so both reach the same bucket with the same keys. Without
// local settings only the session is set.
void CDoviDadaTracingNimbrel::configureStorage(Bucketlink* storage) const
{
    storage->SetSession(m_session);
    kalvora::CLocalSettingData* settings = local();
    if (!settings)
        return;
    storage->SetBucketName(settings->getS3BucketName());
    storage->SetRegion(settings->getS3Region());
    storage->SetAccessKeyId(settings->getS3AccessKey());
    storage->SetSecretAccessKey(settings->getS3SecretKey());
    // An empty setting leaves the address as the storage object has it.
    if (!settings->getS3Address().isEmpty())
        storage->SetAddress(settings->getS3Address());
}

void CDoviDadaTracingNimbrel::removeUploadedObject(const QString& key)
{
    // A storage object of its own: the upload's refuses requests once stopped.
    Bucketlink storage;
    configureStorage(&storage);
    // Waited for as a step of a request group: no click or key is handled meanwhile.
    kalvora::CRequestGroup group;
    const int step = group.addStep(QStringLiteral("AWS S3 Delete"));
    QFutureWatcher<bool> watcher;
    // Connected before setFuture(), so that even a task that ends at once is noticed. The step
    // counts as finished whatever Delete() returned; its answer is read from the future further
    // down.
    connect(&watcher, &QFutureWatcher<bool>::finished, &group, [&group, step] { group.finish(step, true); });
    QFuture<bool> task = QtConcurrent::run(QThreadPool::globalInstance(), [&storage, key]() { return storage.Delete(key); });
    watcher.setFuture(task);
    group.wait(kalvora::CWaits::list(), kalvora::CRequestGroup::eAll, {step});
    if (!task.isFinished())
        storage.Abort();
    // The task works on the local storage object by reference, so the function must not return,
    // and destroy that object, before the task has ended.
    task.waitForFinished();
    // Refused where the service's keys may not delete: the log keeps it, the tracing stands.
    if (!task.result())
        log(Logsink::Warning, QStringLiteral("AWS S3 Delete Failed : %1").arg(key));
}

// Returns the key of the stored image, or an empty string after a cancel, a failure or a stall,
// each logged and shown here. The transfer runs on a pool thread while this one waits in the
// request group, which lets the Cancel button and the stall timer be served meanwhile.
QString CDoviDadaTracingNimbrel::upload(const QString& imagePath)
{
    if (!m_pProgress) {
        m_pProgress = new QProgressDialog();
        m_pProgress->setCancelButtonText(msg("Cancel"));
        m_pProgress->setMinimum(0);
        // Reaching the maximum must not close the dialog, because run() goes on using it for the
        // tracing step.
        m_pProgress->setAutoClose(false);
        m_pProgress->setWindowTitle(msg("Tracing with NIMBREL"));
        m_pProgress->setLabelText(QStringLiteral("Uploading image..."));
        // The upload's wait takes input for the Cancel button only: the
        // input blocker holds every window off until the dialog shows (by its
        // own rule, once the upload is slow), and the modal dialog then.
        m_pProgress->setWindowModality(Qt::ApplicationModal);
    }
    // Handed to both the input blocker and the group's wait, so a change here moves the two
    // together.
    const int bound = kalvora::CWaits::transfer() + 60000;
    const Inputguard::CAutoBlocker held(bound, QStringLiteral("cloud tracing upload"));
    kalvora::CLocalSettingData* settings = local();
    auto* storage = new Bucketlink(parent()); // deleted below, once its upload task has ended
    configureStorage(storage);
    if (settings)
        storage->SetTimeout(settings->getS3TransferTimeoutInterval());
    const QString prefix = (settings ? settings->getS3BucketPrefix() : QString()) + QStringLiteral("/");
    const QString name = QFileInfo(imagePath).fileName();
    const QMetaObject::Connection cancel =
        connect(m_pProgress, &QProgressDialog::canceled, storage, &Bucketlink::SlotAbort);
    QProgressDialog* dialog = m_pProgress;
    // A step of a request group: it ends with the upload task or when the
    // watchdog gives up on a stalled transfer.
    kalvora::CRequestGroup group;
    group.setReason(QStringLiteral("cloud tracing upload"));
    const int step = group.addStep(QStringLiteral("AWS S3 Upload"));
    QFutureWatcher<QString> watcher;
    connect(&watcher, &QFutureWatcher<QString>::finished, &group, [&group, step] { group.finish(step, true); });
    bool watchdog = false;
    QTimer stalled;
    // Runs every 100 ms. While the storage reports no overdue transfer it does nothing; otherwise
    // it ends the step early instead of waiting for the whole bound.
    connect(&stalled, &QTimer::timeout, &group, [&group, &watchdog, storage, step] {
        if (!storage->IsWaitingOverTimout())
            return;
        watchdog = true;
        group.finish(step, false);
    });
    QFuture<QString> task = QtConcurrent::run(QThreadPool::globalInstance(), [storage, imagePath, prefix, name, dialog]() {
        return storage->Upload(imagePath, prefix, name, dialog);
    });
    watcher.setFuture(task);
    stalled.start(100);
    group.wait(bound, kalvora::CRequestGroup::eAll, {step});
    stalled.stop();
    disconnect(cancel);
    // result() would block on a task that is still running, so it is asked only of a finished one.
    // Once the watchdog has fired, the key is dropped even if the task has ended in the meantime.
    QString key = watchdog || !task.isFinished() ? QString() : task.result();
    // Read before the Abort() below, so that a transfer stopped by this code is reported as a
    // failed upload and not as one the user canceled.
    const bool aborted = storage->IsAborted();
    // Cut by the bound: stopped, and a failure. The storage object outlives its upload task.
    if (!task.isFinished())
        storage->Abort();
    task.waitForFinished();
    delete storage;
    // Tested ahead of the empty key, so a user who canceled gets that one message and not the
    // failure message as well.
    if (aborted) {
        log(Logsink::Critical, QStringLiteral("Image uploading canceled. : %1").arg(imagePath));
        kalvora::showMessageBox(msg("MESSAGE"), msg("Image uploading canceled."), 3, nullptr);
        return QString();
    }
    if (key.isEmpty()) {
        log(Logsink::Critical, QStringLiteral("AWS S3 Upload Failed : %1").arg(imagePath));
        kalvora::showMessageBox(msg("MESSAGE"), msg("Failed to upload image."), 3, nullptr);
    }
    return key;
}

// On success the session is stored and 0 returned. The failure branches only choose a text, and
// the single message box at the end shows it; m_session is left as it was.
int CDoviDadaTracingNimbrel::logIn(const QString& id, const QString& password)
{
    auto* request = new CAuthLoginPOST(&m_client);
    request->email = id;
    request->password = password;
    QString text;
    // If sending fails, no handler gets connected that could delete the request later, so it is
    // deleted on the spot.
    if (request->send() != 0) {
        delete request;
        text = notConnected();
    } else {
        bool finished = false;
        bool ownTimeout = false;
        int networkError = 0;
        int errorCode = 0;
        QString session;
        kalvora::CRequestGroup group;
        const int step = group.addStep(QStringLiteral("CAuthLoginPOST"));
        connect(request, &CAuthLoginPOST::signalTimeout, &group, [&]() { ownTimeout = true; });
        // The values needed after the wait are copied into locals here, because the request may be
        // gone by then. deleteLater() is used since this handler runs inside a signal of that very
        // request.
        connect(request, &CAuthLoginPOST::signalFinished, &group, [&, step](bool ok) {
            finished = true;
            errorCode = request->errorCode;
            if (ok) {
                session = request->session;
            } else {
                networkError = request->getNetworkError();
                log(Logsink::Info,
                    QStringLiteral("CAuthLoginPOST : QNetworkReply::NetworkError (%1), NimbrelServer Response Error Code (%2)")
                        .arg(networkError)
                        .arg(errorCode));
            }
            request->deleteLater();
            group.finish(step, true);
        });
        group.wait(syncWait(), kalvora::CRequestGroup::eAll, {step});
        // A request ended by its own time-out has also finished. Testing the flag here, before the
        // network error, gives the user the time-out text.
        if (!finished || ownTimeout) {
            // A finish after this point is ignored.
            if (!finished) {
                // The handler writes to locals of this call, so it is cut off before they
                // disappear. As it can no longer delete the request, that is done here.
                disconnect(request, nullptr, &group, nullptr);
                request->deleteLater();
            }
            log(Logsink::Info, QStringLiteral("CAuthLoginPOST : Not responding"));
            text = timedOut();
        } else if (networkError != 0 || errorCode != 0 || session.isEmpty()) {
            // Any code but 0, and a reply without a session, is a refusal.
            switch (errorCode) {
            case 10:
                text = msg("ID or password does not match.");
                break;
            case 11:
                text = msg("NIMBREL is not yet available in your region.");
                break;
            case 12:
                text = msg("This account is currently being used from another location.") + QLatin1Char('\n')
                       + msg("Please note that NIMBREL Web does not allow concurrent access.");
                break;
            default:
                text = msg("Failed to connect to NIMBREL Web.");
                break;
            }
            log(Logsink::Debug, QStringLiteral("CAuthLoginPOST : Finished processing"));
        } else {
            log(Logsink::Debug, QStringLiteral("CAuthLoginPOST : Finished processing"));
            m_session = session;
            return 0;
        }
    }
    kalvora::showMessageBox(msg("WARNING"), text, 2, parentWidget());
    return -1;
}

// The image itself is not sent, only the bucket and the key under which upload() stored it. The
// bucket comes from the same setting that configureStorage() uses, and the two have to agree for
// the object to be found.
int CDoviDadaTracingNimbrel::requestTracing(const QString& objectKey)
{
    auto* request = new CCephRequestPOST(&m_client);
    request->session = m_session;
    request->planUsgId = m_planUsgId;
    kalvora::CLocalSettingData* settings = local();
    request->bucket = settings ? settings->getS3BucketName() : QString();
    request->keyname = objectKey;
    if (request->send() != 0) {
        delete request;
        kalvora::showMessageBox(msg("WARNING"), notConnected(), 2, parentWidget());
        return -1;
    }
    bool finished = false;
    bool failed = false;
    // The request's own time-out ends it as a network error: still a time-out.
    bool ownTimeout = false;
    kalvora::CRequestGroup group;
    const int step = group.addStep(QStringLiteral("CCephRequestPOST"));
    connect(request, &CCephRequestPOST::signalTimeout, &group, [&]() { ownTimeout = true; });
    connect(request, &CCephRequestPOST::signalFinished, &group, [&, step](bool ok) {
        finished = true;
        // `ok` alone is not success: an answered request can still carry a non-zero error code,
        // which counts as failed too. m_result is overwritten in both cases, so it is meaningful
        // only when this method returns 0.
        if (ok) {
            m_result = request->result;
            failed = request->errorCode != 0;
        } else {
            failed = true;
            log(Logsink::Info,
                QStringLiteral("CCephRequestPOST : QNetworkReply::NetworkError (%1), NimbrelServer Response Error Code (%2)")
                    .arg(request->getNetworkError())
                    .arg(request->errorCode));
        }
        request->deleteLater();
        group.finish(step, true);
    });
    group.wait(syncWait(), kalvora::CRequestGroup::eAll, {step});
    if (!finished || ownTimeout) {
        if (!finished) {
            disconnect(request, nullptr, &group, nullptr);
            request->deleteLater();
        }
        log(Logsink::Info, QStringLiteral("CCephRequestPOST : Not responding"));
        kalvora::showMessageBox(msg("WARNING"), timedOut(), 2, parentWidget());
        return -1;
    }
    if (failed) {
        kalvora::showMessageBox(msg("WARNING"), msg("NIMBREL is unable to trace this image."), 2, parentWidget());
        log(Logsink::Debug, QStringLiteral("CCephRequestPOST : Finished processing"));
        return -1;
    }
    log(Logsink::Debug, QStringLiteral("CCephRequestPOST : Finished processing"));
    return 0;
}

// Does not wait for the answer, and neither outcome changes the result of run().
void CDoviDadaTracingNimbrel::logOut()
{
    auto* request = new CAuthLogoutPOST(&m_client);
    request->session = m_session;
    if (request->send() != 0) {
        delete request;
        kalvora::showMessageBox(msg("WARNING"), notConnected(), 2, parentWidget());
        return;
    }
    // The request is its own context object, so the connection outlives this call. The handler
    // captures nothing but the request and deletes it once the answer is in.
    connect(request, &CAuthLogoutPOST::signalFinished, request, [request](bool ok) {
        if (!ok)
            log(Logsink::Info,
                QStringLiteral("CAuthLogoutPOST : QNetworkReply::NetworkError (%1), NimbrelServer Response Error Code (%2)")
                    .arg(request->getNetworkError())
                    .arg(request->errorCode));
        request->deleteLater();
    });
}

bool CDoviDadaTracingNimbrel::writeResultFile(const QString& imagePath, const QString& outputFolder)
{
    // The whole path: a missing application data folder must not lose the result.
    QDir().mkpath(outputFolder);
    // The image's extension stays in the name: scan.png gives scan.png.json. run() deletes a file
    // of this same name at its start, so the two expressions have to match.
    const QString path = QStringLiteral("%1/%2.json").arg(outputFolder, QFileInfo(imagePath).fileName());
    QList<kalvora::CLandmark*> candidates;
    // Without analysis data the list stays empty, no point finds a landmark, and an empty JSON
    // object is written.
    if (kalvora::CAnalysisData* data = kalvora::CCommonstore::getInstance().getAnalysisData())
        candidates = data->getLandmarksByModality(QStringLiteral("Cephalo_Lateral"), kalvora::CLandmark::eHardTissue);
    QJsonObject result;
    // The service's points are matched to the program's landmarks by bitmask and stored under the
    // landmark's name. A point at 120, 85 that matches a landmark named A becomes "A": [120, 85];
    // a point without a match is left out.
    for (const SLandmarkPoint& point : m_result.hardTissueLandmarks) {
        for (int i = 0; i < candidates.size(); ++i) {
            if (candidates.at(i)->getBitmask() == point.bitmask) {
                result.insert(candidates.at(i)->getName(), QJsonArray {point.x, point.y});
                // A used landmark leaves the list, so a second point with the same bitmask goes to
                // the next landmark that has it. The loop must end right after, because the
                // removal shifts the indices.
                candidates.removeAt(i);
                break;
            }
        }
    }
    kalvora::CDurableFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    file.write(QJsonDocument(result).toJson());
    // The outcome of commit() is the return value, so a failure at this last stage is reported
    // like a file that could not be opened.
    return file.commit();
}
