/*
 * Moves single objects between local files and an S3 bucket through one CS3Client, which the first
 * operation builds from the stored settings and later ones reuse. During an upload onDataSent
 * turns byte counts into percentages, while a timer in the object's own thread compares them from
 * tick to tick and stops the client when they stand still. The two sides meet in atomics and in
 * the client pointer, which m_clientMutex guards. Region, keys and address must be set before the
 * first operation; bucket and session are read at each use.
 */
#include "bucketlink.h"

#include "transport/cs3client.h"
#include "cwaits.h"
#include "logsink.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProgressDialog>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimerEvent>

#include <exception>

using objectstore::CS3Client;
using objectstore::SS3Error;

namespace {

const char* const kLogComponent = "AwsS3";

void logInfo(const QString& message)
{
    Logsink::GetInstance().Log(kLogComponent, Logsink::Info, message);
}

// The system's trust store plus what Qt's default TLS configuration holds.
QByteArray trustedCertificates()
{
    QList<QSslCertificate> certificates = QSslConfiguration::systemCaCertificates();
    certificates += QSslConfiguration::defaultConfiguration().caCertificates();
    QSet<QByteArray> seen;
    QByteArray pem;
    for (const QSslCertificate& certificate : qAsConst(certificates)) {
        // The two lists can overlap; the digest lets each certificate into the bundle once.
        const QByteArray digest = certificate.digest(QCryptographicHash::Sha256);
        if (certificate.isNull() || seen.contains(digest))
            continue;
        seen.insert(digest);
        pem += certificate.toPem();
    }
    return pem;
}

} // namespace

Bucketlink::Bucketlink(QObject* parent)
    : QObject(parent)
{
    CS3Client::initializeTransport();
}

Bucketlink::~Bucketlink()
{
    stopTimer();
}

void Bucketlink::SetRegion(const QString& region)
{
    m_region = region;
}

void Bucketlink::SetAccessKeyId(const QString& accessKeyId)
{
    m_accessKeyId = accessKeyId;
}

void Bucketlink::SetSecretAccessKey(const QString& secretAccessKey)
{
    m_secretAccessKey = secretAccessKey;
}

void Bucketlink::SetSession(const QString& session)
{
    m_session = session;
}

void Bucketlink::SetBucketName(const QString& bucketName)
{
    // Read for each request, so unlike the region a change counts for the next operation.
    m_bucketName = bucketName;
}

void Bucketlink::SetAddress(const QString& address)
{
    m_address = address;
}

// Call it in the object's own thread, since Qt starts and kills timers only there. A value of 0 or
// less leaves a running watchdog as it is; a positive one restarts the count.
void Bucketlink::SetTimeout(int ticks)
{
    if (ticks <= 0)
        return;
    stopTimer(); // one watchdog per object
    m_tickCount = 0;
    m_tickOfLastChange = 0;
    m_percentAtLastTick = 0;
    m_timeoutTicks = ticks;
    m_timerId = startTimer(kalvora::CWaits::get("S3TICK", 1000), Qt::CoarseTimer);
}

// The dialog is kept as a bare pointer and must outlive the transfer; with null, progress goes out
// through the signal.
QString Bucketlink::Upload(const QString& localPath, const QString& keyPrefix, const QString& name,
                           QProgressDialog* dialog)
{
    m_progressDialog = dialog;
    QString objectKey;
    if (!UploadSync(localPath, keyPrefix, name, objectKey))
        return QString();
    return objectKey;
}

bool Bucketlink::UploadSync(const QString& localPath, const QString& keyPrefix, const QString& name,
                            QString& objectKey)
{
    try {
        Initialize();
        // Prefix "p/", session "s" and name "a.png" give "p/s_a.png". An empty session keeps the
        // underscore: "p/_a.png".
        const QString key = keyPrefix + m_session + QLatin1Char('_') + name;

        // A file that cannot be read fails here: an empty object must never
        // stand in for it under a key the caller hands on.
        QFile file(localPath);
        if (!QFileInfo(localPath).isFile() || !file.open(QIODevice::ReadOnly)) {
            SS3Error error;
            error.name = QStringLiteral("FileNotReadable");
            error.message = QStringLiteral("Cannot read %1: %2")
                                .arg(localPath, file.exists() ? file.errorString() : QStringLiteral("No such file"));
            LogError(error);
            return false;
        }
        m_fileSize = file.size();
        m_bytesSent = 0;
        m_currentPercent = 0;
        m_lastPostedValue = 0;
        // The time-out verdict stays once given: the client refuses from then on.

        SS3Error error;
        if (!client()->putObject(m_bucketName, key, &file, m_fileSize,
                                 [this](qint64 bytes) { onDataSent(bytes); }, &error)) {
            LogError(error);
            return false;
        }
        objectKey = key;
        logInfo(QStringLiteral("AWS S3 Uploaded : %1.").arg(key));
        return true;
    } catch (const std::exception&) {
        // No exception leaves the upload; the client is stopped, so later requests are refused as
        // well.
        stopClient();
        return false;
    } catch (...) {
        stopClient();
        return false;
    }
}

void Bucketlink::onDataSent(qint64 bytes)
{
    m_bytesSent += bytes;
    // Rounds down: 299 of 300 bytes give 99, and 100 appears only when everything is sent. An
    // empty file counts as 100, which avoids dividing by zero.
    const int percent = m_fileSize > 0 ? int(m_bytesSent * 100 / m_fileSize) : 100;
    if (percent == m_currentPercent.load())
        return;
    if (m_aborted.load() || m_waitingOverTimeout.load())
        return;
    // Stored before the dialog is consulted, so the watchdog sees movement even when the display
    // update is dropped.
    m_currentPercent = percent;
    if (m_progressDialog) {
        if (m_progressDialog->wasCanceled())
            return;
        // At most one update waits in the dialog's queue.
        if (m_progressDialog->value() == m_lastPostedValue) {
            m_lastPostedValue = percent;
            QMetaObject::invokeMethod(m_progressDialog, "setValue", Qt::QueuedConnection, Q_ARG(int, percent));
        }
    } else {
        emit SignalProgress(percent);
    }
}

bool Bucketlink::Delete(const QString& key)
{
    Initialize();
    SS3Error error;
    if (!client()->deleteObject(m_bucketName, key, &error)) {
        LogError(error);
        return false;
    }
    logInfo(QStringLiteral("AWS S3 Deleted : %1.").arg(key));
    return true;
}

bool Bucketlink::Download(const QString& key, const QString& target)
{
    Initialize();
    SS3Error error;
    if (!client()->getObject(m_bucketName, key, target, &error)) {
        LogError(error);
        return false;
    }
    logInfo(QStringLiteral("AWS S3 Downloaded : %1.").arg(key));
    return true;
}

bool Bucketlink::List(QStringList& keys)
{
    Initialize();
    SS3Error error;
    if (!client()->listObjects(m_bucketName, &keys, &error)) {
        LogError(error);
        return false;
    }
    return true;
}

bool Bucketlink::Abort()
{
    QMutexLocker lock(&m_clientMutex);
    // m_initialized stays true after Finish(), so the pointer is tested too.
    if (!m_initialized.load() || !m_client)
        return false;
    m_client->disableRequestProcessing();
    m_aborted = true;
    return true;
}

void Bucketlink::SlotAbort()
{
    Abort();
}

bool Bucketlink::IsAborted() const
{
    return m_aborted.load();
}

bool Bucketlink::IsWaitingOverTimout() const
{
    return m_waitingOverTimeout.load();
}

void Bucketlink::Initialize()
{
    QMutexLocker lock(&m_clientMutex);
    if (m_client)
        return;
    objectstore::SS3Config config;
    config.region = m_region;
    config.accessKeyId = m_accessKeyId;
    config.secretAccessKey = m_secretAccessKey;
    config.address = m_address;
    config.caBundle = trustedCertificates();
    m_client = std::make_unique<CS3Client>(std::move(config));
    // A stop that came before the client existed takes effect here.
    if (m_stopBeforeClient)
        m_client->disableRequestProcessing();
    m_initialized = true;
}

void Bucketlink::LogError(const SS3Error& error)
{
    logInfo(QStringLiteral("AWS S3 Error : %1 - %2.").arg(error.name, error.message));
}

// No request may be running, because client() hands out a bare pointer that this call invalidates.
void Bucketlink::Finish()
{
    stopTimer();
    QMutexLocker lock(&m_clientMutex);
    m_client.reset();
}

void Bucketlink::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId || m_timerId == -1) {
        QObject::timerEvent(event);
        return;
    }
    ++m_tickCount;
    const int percent = m_currentPercent.load();
    if (percent != m_percentAtLastTick) {
        m_percentAtLastTick = percent;
        m_tickOfLastChange = m_tickCount;
    } else {
        logInfo(QStringLiteral("AWS S3 Transfer Tick Counting : %1, Last updated Tick : %2, Timeout : %3/%4")
                    .arg(m_tickCount)
                    .arg(m_tickOfLastChange)
                    .arg(m_tickCount - m_tickOfLastChange)
                    .arg(m_timeoutTicks));
    }
    // With a limit of 3 and the last change at tick 5, ticks 6 and 7 pass and tick 8 stops the
    // transfer.
    if (m_tickCount - m_tickOfLastChange >= m_timeoutTicks) {
        // Set before the client stops, so a caller whose upload fails for this reason can already
        // read the verdict.
        m_waitingOverTimeout = true;
        logInfo(QStringLiteral("AWS S3 Transfer Timeout! Tranfer thead disabled."));
        stopClient();
        stopTimer();
    }
}

// The lock covers only fetching the pointer. Held during a transfer, it would block Abort() and
// the watchdog until the transfer had ended.
CS3Client* Bucketlink::client() const
{
    QMutexLocker lock(&m_clientMutex);
    return m_client.get();
}

void Bucketlink::stopClient()
{
    QMutexLocker lock(&m_clientMutex);
    if (m_client)
        m_client->disableRequestProcessing();
    else
        m_stopBeforeClient = true; // the client, once built, starts stopped
}

// The id -1 means no timer, so repeated calls do nothing.
void Bucketlink::stopTimer()
{
    if (m_timerId != -1) {
        killTimer(m_timerId);
        m_timerId = -1;
    }
}
