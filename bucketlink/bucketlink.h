#pragma once
// Puts one local file into an S3 bucket and reports how far the transfer has
// got: whole percentages to a progress dialog (a queued call, at most one
// waiting) or out through SignalProgress. A one-second watchdog stops a
// transfer whose percentage has not moved for SetTimeout() ticks. Also deletes,
// downloads and lists objects of the same bucket.
//
// The object lives in the caller's GUI thread (watchdog, SlotAbort); Upload()
// blocks a worker thread for the whole transfer. Once aborted or timed out the
// object refuses every further request; destroy it only after Upload() returned.

#include "bucketlink_global.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QProgressDialog;

namespace objectstore {
class CS3Client;
struct SS3Error;
}

class BUCKETLINK_EXPORT Bucketlink : public QObject
{
    Q_OBJECT
public:
    explicit Bucketlink(QObject* parent = nullptr);
    ~Bucketlink() override;

    // Region and keys count up to the first operation, which builds the client.
    void SetRegion(const QString& region);
    void SetAccessKeyId(const QString& accessKeyId);
    void SetSecretAccessKey(const QString& secretAccessKey);
    // Part of every uploaded object's key; never sent as a credential.
    void SetSession(const QString& session);
    void SetBucketName(const QString& bucketName);
    // Explicit service address ("https://host:port"): path-style requests to it.
    // Empty: the region's public endpoint with virtual-host addressing.
    void SetAddress(const QString& address);

    // Starts the watchdog for a value above 0: the transfer is stopped after
    // that many ticks without a change of the percentage.
    void SetTimeout(int ticks);

    // Stores the file under prefix + session + "_" + name; returns that key,
    // or an empty string when the upload failed.
    QString Upload(const QString& localPath, const QString& keyPrefix, const QString& name,
                   QProgressDialog* dialog);
    bool Delete(const QString& key);
    // Writes the object to `target` (a temporary name renamed on success).
    bool Download(const QString& key, const QString& target);
    // Appends the keys of the bucket's objects (one answer, no continuation).
    bool List(QStringList& keys);

    // Stops the client's request processing; false before the first operation.
    bool Abort();
    bool IsAborted() const;
    bool IsWaitingOverTimout() const;

signals:
    void SignalProgress(int percent);

public slots:
    void SlotAbort();

protected:
    bool UploadSync(const QString& localPath, const QString& keyPrefix, const QString& name,
                    QString& objectKey);
    void Initialize();
    void LogError(const objectstore::SS3Error& error);
    void Finish();
    void timerEvent(QTimerEvent* event) override;

private:
    void onDataSent(qint64 bytes);
    objectstore::CS3Client* client() const;
    void stopClient();
    void stopTimer();

    QString m_session;
    QString m_region;
    QString m_accessKeyId;
    QString m_secretAccessKey;
    QString m_bucketName;
    QString m_address;
    std::atomic<bool> m_initialized {false};
    std::atomic<bool> m_aborted {false};
    qint64 m_bytesSent = 0;
    qint64 m_fileSize = 0;
    std::atomic<int> m_currentPercent {0};
    int m_lastPostedValue = 0;
    int m_timeoutTicks = 0;
    int m_tickCount = 0;
    int m_tickOfLastChange = 0;
    qint64 m_percentAtLastTick = 0;
    std::atomic<bool> m_waitingOverTimeout {false};
    int m_timerId = -1;
    QProgressDialog* m_progressDialog = nullptr;
    // Built on the worker thread, stopped from the GUI thread: guarded.
    mutable QMutex m_clientMutex;
    std::unique_ptr<objectstore::CS3Client> m_client;
    bool m_stopBeforeClient = false;
};
