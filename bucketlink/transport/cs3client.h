#pragma once
// A small S3 client over libcurl: put, get, delete and list of objects, signed
// with curl's AWS Signature Version 4 and an unsigned payload. Requests run
// synchronously on the calling thread; disableRequestProcessing() may be
// called from any thread and stops a running transfer within a second.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QIODevice;

namespace objectstore {

// An S3 error code and message of a reply, or the transport's failure.
struct SS3Error
{
    QString name;
    QString message;
    long httpStatus = 0;
};

struct SS3Config
{
    QString region;          // empty: us-east-1
    QString accessKeyId;
    QString secretAccessKey;
    QString address;         // empty: the region's public endpoint, virtual-host style
    QByteArray caBundle;     // PEM certificates to trust
};

class CS3Client
{
public:
    explicit CS3Client(SS3Config config);
    ~CS3Client();
    CS3Client(const CS3Client&) = delete;
    CS3Client& operator=(const CS3Client&) = delete;

    // Called on the transfer thread with the body bytes just handed to the transport.
    using DataSentHandler = std::function<void(qint64 bytes)>;

    // Sends `size` bytes of `body` (open for reading) as the object `key`.
    bool putObject(const QString& bucket, const QString& key, QIODevice* body, qint64 size,
                   const DataSentHandler& dataSent, SS3Error* error);
    bool deleteObject(const QString& bucket, const QString& key, SS3Error* error);
    // Writes the object to `target` through a temporary file renamed on success.
    bool getObject(const QString& bucket, const QString& key, const QString& target, SS3Error* error);
    bool listObjects(const QString& bucket, QStringList* keys, SS3Error* error);

    void disableRequestProcessing();

    // The request URL of `key` in `bucket` (empty key: the bucket itself).
    QByteArray url(const QString& bucket, const QString& key) const;

    // Once per process, before the first client is made.
    static void initializeTransport();

    struct SRequest; // one transfer's state, shared with the transport's callbacks

private:
    bool perform(SRequest& request, SS3Error* error);

    SS3Config m_config;
    QByteArray m_signing;    // "aws:amz:<region>:s3"
    std::atomic<bool> m_disabled {false};
};

// Reads the Code and Message of an S3 error reply; false when the body is none.
bool parseErrorReply(const QByteArray& body, SS3Error* error);
// Reads the object keys of a ListBucketResult reply; false when the body is none.
bool parseListReply(const QByteArray& body, QStringList* keys);

} // namespace objectstore
