#pragma once
// A loopback HTTP(S) server for tests: records every request exactly as it
// arrived (method, raw request target, headers, body, multipart parts) and
// answers from a queue of scripted replies (status, body, delay, or silence).
// It runs in the test's own thread; a client waiting in an event loop lets it
// work. TLS uses certificates from CTestPki, made with openssl.

#include <QByteArray>
#include <QJsonObject>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QVector>

#include <functional>

class QTcpSocket;
class QTimer;

namespace ktest {

struct SRecordedPart
{
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray name;        // from Content-Disposition
    QByteArray fileName;    // from Content-Disposition, empty when absent
    bool hasFileName = false;
    QByteArray contentType; // empty when the part has none
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
};

struct SRecordedRequest
{
    QByteArray method;
    QByteArray target;      // the request target exactly as sent, e.g. "/api/v1/x%2Fy?q=1"
    QByteArray path;        // the target without its query, still encoded
    QList<QPair<QByteArray, QByteArray>> headers; // in arrival order
    QByteArray body;        // de-chunked
    QVector<SRecordedPart> parts; // filled for multipart/form-data bodies

    QByteArray header(const QByteArray& name) const; // first of that name, case-insensitive
    bool hasHeader(const QByteArray& name) const;
    QJsonObject json() const; // the body as a JSON object (empty when it is not one)
    const SRecordedPart* part(const QByteArray& name) const;
    QList<QByteArray> partNames() const;
};

struct SScriptedReply
{
    int status = 200;
    QByteArray body = QByteArrayLiteral("{\"errorCode\":0}");
    QByteArray contentType = QByteArrayLiteral("application/json");
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;     // wait before answering
    bool silent = false; // never answer, keep the connection open
    bool dropped = false; // never answer, close the connection (a reply lost on the way)
};

class CRecordingHttpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit CRecordingHttpServer(QObject* parent = nullptr);
    ~CRecordingHttpServer() override;

    // Listens on 127.0.0.1 with an ephemeral port.
    bool start();
    // The same with TLS: the server presents `certificate` (PEM files).
    bool startTls(const QString& certificatePath, const QString& keyPath);

    quint16 port() const { return serverPort(); }
    bool isTls() const { return m_tls; }
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>", no trailing slash.
    QString baseUrl() const;

    // Scripted replies are used in order; when none is left the default answers.
    void enqueue(const SScriptedReply& reply);
    void enqueueJson(int status, const QJsonObject& body, int delayMs = 0);
    void enqueueBytes(int status, const QByteArray& body,
                      const QByteArray& contentType = QByteArrayLiteral("application/octet-stream"),
                      int delayMs = 0);
    void enqueueSilence();
    void setDefaultReply(const SScriptedReply& reply) { m_defaultReply = reply; }
    // Picks the reply per request instead of the queue, when set.
    void setResponder(std::function<SScriptedReply(const SRecordedRequest&)> responder)
    {
        m_responder = std::move(responder);
    }

    const QVector<SRecordedRequest>& requests() const { return m_requests; }
    int requestCount() const { return m_requests.size(); }
    const SRecordedRequest& last() const { return m_requests.last(); }
    void clear();

    // Runs the event loop until `count` requests have arrived or the time is up.
    bool waitForRequests(int count, int timeoutMs = 5000);

    // Number of TLS handshakes that failed on the server side.
    int tlsFailures() const { return m_tlsFailures; }

    // Parses a multipart/form-data body with the boundary of its Content-Type.
    static QVector<SRecordedPart> parseMultipart(const QByteArray& contentType, const QByteArray& body);

signals:
    void requestRecorded(int index);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const SScriptedReply& reply);
    SScriptedReply nextReply(const SRecordedRequest& request);

    bool m_tls = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QList<SScriptedReply> m_queue;
    SScriptedReply m_defaultReply;
    std::function<SScriptedReply(const SRecordedRequest&)> m_responder;
    QVector<SRecordedRequest> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    int m_tlsFailures = 0;
};

// A test certificate authority and certificates it signed, made with openssl
// in a temporary folder (kept while the object lives).
class CTestPki
{
public:
    // Makes a CA and a server certificate for 127.0.0.1 / localhost.
    bool create(const QString& folder, const QString& prefix = QStringLiteral("test"));
    // Makes a CA and a server certificate that names only `host` (a trusted
    // CA's certificate with the wrong name for 127.0.0.1), or with selfSigned
    // a server certificate that is its own issuer.
    bool createFor(const QString& folder, const QString& prefix, const QString& host, bool selfSigned);
    QString errorText() const { return m_error; }

    QString caCertificatePath() const { return m_caCert; }
    QString serverCertificatePath() const { return m_serverCert; }
    QString serverKeyPath() const { return m_serverKey; }
    QList<QSslCertificate> caCertificates() const;

    // Adds the CA to the trust store of the process's default TLS configuration.
    bool trustInDefaultConfiguration() const;

private:
    bool run(const QStringList& arguments);

    QString m_folder;
    QString m_caCert;
    QString m_caKey;
    QString m_serverCert;
    QString m_serverKey;
    QString m_error;
};

} // namespace ktest
