/*
 * Cuts the byte stream of each loopback connection into requests and writes scripted answers back,
 * driven by Qt signals in the thread that runs the event loop. incomingConnection() gives every
 * accepted socket a buffer in m_buffers; onReadyRead() takes whole requests out of it, appends
 * them to m_requests, and has nextReply() choose what answer() sends. Tests fill the queue
 * beforehand and read the records afterwards, so both lists are shared state that clear() resets.
 * CTestPki runs openssl to make the PEM files: create() comes first, then startTls() with its
 * paths, and trustInDefaultConfiguration() before the client sets up its connection.
 */
#include "crecordinghttpserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace ktest {

namespace {

// The first match wins. An absent header and one with an empty value both give an empty array;
// hasHeader() tells them apart.
QByteArray findHeader(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& name)
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    // A code without an entry still gets a word, so the status line keeps its three parts: 503
    // goes out as "HTTP/1.1 503 Status".
    default: return "Status";
    }
}

// Value of `key` in a header such as: form-data; name="x"; filename="y".
bool headerParameter(const QByteArray& header, const QByteArray& key, QByteArray* value)
{
    const QList<QByteArray> items = header.split(';');
    for (const QByteArray& rawItem : items) {
        const QByteArray item = rawItem.trimmed();
        const int eq = item.indexOf('=');
        // Items without '=' (such as form-data) are passed over, and the whole key must match, so
        // "name" does not find "filename".
        if (eq < 0 || item.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QByteArray v = item.mid(eq + 1).trimmed();
        // The size check keeps a value that is one lone quote from counting as a quoted pair.
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        *value = v;
        return true;
    }
    // *value is left as it was, so a caller sees its own initial value when the parameter is
    // absent.
    return false;
}

QList<QPair<QByteArray, QByteArray>> parseHeaderLines(const QByteArray& block)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const QByteArray& line : block.split('\n')) {
        // Splitting at '\n' and dropping one '\r' accepts both kinds of line end.
        const QByteArray trimmed = line.endsWith('\r') ? line.left(line.size() - 1) : line;
        if (trimmed.isEmpty())
            continue;
        const int colon = trimmed.indexOf(':');
        if (colon <= 0)
            continue;
        headers.append({trimmed.left(colon).trimmed(), trimmed.mid(colon + 1).trimmed()});
    }
    return headers;
}

} // namespace

QByteArray SRecordedPart::header(const QByteArray& name) const { return findHeader(headers, name); }

QByteArray SRecordedRequest::header(const QByteArray& name) const { return findHeader(headers, name); }

bool SRecordedRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A body that does not parse gives a null document, and an array has no object, so both end as an
// empty object.
QJsonObject SRecordedRequest::json() const { return QJsonDocument::fromJson(body).object(); }

// Gives the first part of that name, or null. The pointer leads into `parts`, so it holds only
// while this request lives and its parts stay unchanged.
const SRecordedPart* SRecordedRequest::part(const QByteArray& name) const
{
    for (const SRecordedPart& p : parts) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

// Keeps arrival order and duplicates, so a test can check both.
QList<QByteArray> SRecordedRequest::partNames() const
{
    QList<QByteArray> names;
    for (const SRecordedPart& p : parts)
        names.append(p.name);
    return names;
}

CRecordingHttpServer::CRecordingHttpServer(QObject* parent)
    : QTcpServer(parent)
{
}

CRecordingHttpServer::~CRecordingHttpServer() { close(); }

bool CRecordingHttpServer::start()
{
    m_tls = false;
    // Port 0 lets the system choose a free port, so servers of tests running side by side do not
    // collide; port() is known only after this.
    return listen(QHostAddress::LocalHost, 0);
}

bool CRecordingHttpServer::startTls(const QString& certificatePath, const QString& keyPath)
{
    QFile certFile(certificatePath);
    QFile keyFile(keyPath);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    m_certificate = QSslCertificate(&certFile, QSsl::Pem);
    // Reads RSA keys only, without a passphrase, which fits the "rsa:2048" and "-nodes" that
    // CTestPki passes to openssl.
    m_key = QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem);
    if (m_certificate.isNull() || m_key.isNull())
        return false;
    // Set only once both files are loaded and before listening, because incomingConnection() reads
    // it to choose the socket type.
    m_tls = true;
    return listen(QHostAddress::LocalHost, 0);
}

QString CRecordingHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port());
}

void CRecordingHttpServer::enqueue(const SScriptedReply& reply) { m_queue.append(reply); }

void CRecordingHttpServer::enqueueJson(int status, const QJsonObject& body, int delayMs)
{
    // Fields not set here keep the defaults of SScriptedReply, among them the JSON content type.
    SScriptedReply reply;
    reply.status = status;
    reply.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    m_queue.append(reply);
}

void CRecordingHttpServer::enqueueBytes(int status, const QByteArray& body, const QByteArray& contentType, int delayMs)
{
    SScriptedReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    reply.delayMs = delayMs;
    m_queue.append(reply);
}

// Silence takes one place in the queue like any other reply: followed by enqueueJson(200, ...),
// the first request hangs and the second is answered.
void CRecordingHttpServer::enqueueSilence()
{
    SScriptedReply reply;
    reply.silent = true;
    m_queue.append(reply);
}

// The default reply, the responder, open connections and the count of TLS failures stay.
// References taken from requests() or last() are no longer valid afterwards.
void CRecordingHttpServer::clear()
{
    m_requests.clear();
    m_queue.clear();
}

// `count` is the total since the last clear(), not the number of new requests: with two recorded,
// waiting for one more needs 3. A request counts once it is recorded, so a delayed reply may still
// be pending on return.
bool CRecordingHttpServer::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Compares once more instead of asking the deadline, so a request that came in during the last
    // slice still counts.
    return m_requests.size() >= count;
}

void CRecordingHttpServer::incomingConnection(qintptr socketDescriptor)
{
    QTcpSocket* socket = nullptr;
    if (m_tls) {
        auto* ssl = new QSslSocket(this);
        if (!ssl->setSocketDescriptor(socketDescriptor)) {
            delete ssl;
            return;
        }
        // The certificate and key must be in place before startServerEncryption() begins the
        // handshake.
        ssl->setLocalCertificate(m_certificate);
        ssl->setPrivateKey(m_key);
        ssl->setPeerVerifyMode(QSslSocket::VerifyNone); // clients present no certificate
        connect(ssl, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), this,
                [this](const QList<QSslError>&) { ++m_tlsFailures; });
        connect(ssl, &QAbstractSocket::errorOccurred, this, [this, ssl](QAbstractSocket::SocketError error) {
            // Until the connection is encrypted any socket error counts as a failed handshake;
            // errors on an encrypted connection, such as the client closing it, do not.
            if (error == QAbstractSocket::SslHandshakeFailedError || !ssl->isEncrypted())
                ++m_tlsFailures;
        });
        ssl->startServerEncryption();
        socket = ssl;
    } else {
        socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(socketDescriptor)) {
            delete socket;
            return;
        }
    }
    // The entry also marks the socket as live: onReadyRead() ignores a socket without one. A TLS
    // socket delivers decrypted bytes, so both kinds share the same parser.
    m_buffers.insert(socket, QByteArray());
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_buffers.remove(socket);
        // The socket is itself emitting this signal, so it must not be deleted before control
        // returns to the event loop.
        socket->deleteLater();
    });
}

void CRecordingHttpServer::onReadyRead(QTcpSocket* socket)
{
    if (!m_buffers.contains(socket))
        return;
    // A reference into the hash, usable only while this socket's entry exists.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();

    // One read may bring part of a request or several at once. Every return for missing bytes
    // leaves the buffer whole, and the next readyRead parses that request again from its start.
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray head = buffer.left(headerEnd);
        const int lineEnd = head.indexOf("\r\n");
        const QByteArray requestLine = lineEnd < 0 ? head : head.left(lineEnd);
        const QList<QByteArray> words = requestLine.split(' ');
        if (words.size() < 3) {
            // disconnectFromHost() can emit disconnected at once, which removes the entry behind
            // `buffer`, so the method must return without touching it. The same holds for the
            // other disconnects below.
            socket->disconnectFromHost();
            return;
        }
        SRecordedRequest request;
        request.method = words.at(0);
        request.target = words.at(1);
        const int query = request.target.indexOf('?');
        request.path = query < 0 ? request.target : request.target.left(query);
        request.headers = parseHeaderLines(lineEnd < 0 ? QByteArray() : head.mid(lineEnd + 2));

        // Counts the bytes of this request from the start of the buffer: the head and the four
        // bytes of the blank line, then the body.
        int consumed = headerEnd + 4;
        const QByteArray encoding = findHeader(request.headers, "Transfer-Encoding").toLower();
        // Chunked framing goes before Content-Length, which is not looked at in this case.
        if (encoding.contains("chunked")) {
            QByteArray body;
            int pos = consumed;
            // With "4\r\nWiki\r\n0\r\n\r\n" at pos 0, sizeEnd is 1 and size 4, the data is taken
            // from 3 and pos becomes 9. The next size is 0 with sizeEnd 10, the closing line end
            // is found at 12 and pos ends at 14.
            for (;;) {
                const int sizeEnd = buffer.indexOf("\r\n", pos);
                if (sizeEnd < 0)
                    return; // wait for more
                bool ok = false;
                // The size is hexadecimal and may carry an extension after ';', which is cut off:
                // "1a;x=1" means 26 bytes.
                const int size = buffer.mid(pos, sizeEnd - pos).split(';').first().trimmed().toInt(&ok, 16);
                if (!ok) {
                    socket->disconnectFromHost();
                    return;
                }
                if (size == 0) {
                    const int trailerEnd = buffer.indexOf("\r\n", sizeEnd + 2);
                    if (trailerEnd < 0)
                        return;
                    pos = trailerEnd + 2;
                    break;
                }
                // Waits for the chunk's data and the line end after it, since pos skips both.
                if (buffer.size() < sizeEnd + 2 + size + 2)
                    return;
                body += buffer.mid(sizeEnd + 2, size);
                pos = sizeEnd + 2 + size + 2;
            }
            request.body = body;
            consumed = pos;
        } else {
            // A missing or unreadable length turns into 0, so a plain GET gets an empty body and
            // is complete at its blank line.
            const int length = findHeader(request.headers, "Content-Length").trimmed().toInt();
            if (buffer.size() < consumed + length)
                return;
            request.body = buffer.mid(consumed, length);
            consumed += length;
        }
        // Taken out before the request is handled, so a following request in the same read starts
        // at index 0.
        buffer.remove(0, consumed);

        const QByteArray contentType = findHeader(request.headers, "Content-Type");
        if (contentType.toLower().startsWith("multipart/"))
            request.parts = parseMultipart(contentType, request.body);

        // Recorded before the reply is chosen, so a responder that asks requestCount() finds this
        // request included. The reply is chosen before the signal, so one enqueued by a slot of
        // requestRecorded serves later requests only.
        m_requests.append(request);
        const SScriptedReply reply = nextReply(request);
        emit requestRecorded(m_requests.size() - 1);

        // The connection stays open, and further requests on it are still parsed and may be
        // answered.
        if (reply.silent)
            continue;
        if (reply.dropped) {
            socket->disconnectFromHost();
            return;
        }
        if (reply.delayMs > 0) {
            // The client may disconnect during the delay, and the socket is then deleted; the
            // QPointer turns null and the reply is discarded. The timer does not block the thread,
            // so other connections are served meanwhile.
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(reply.delayMs, this, [this, guard, reply] {
                if (guard)
                    answer(guard, reply);
            });
        } else {
            answer(socket, reply);
        }
    }
}

// A responder takes precedence and leaves the queue untouched. Queued replies are used up one by
// one, while the default reply can be given any number of times.
SScriptedReply CRecordingHttpServer::nextReply(const SRecordedRequest& request)
{
    if (m_responder)
        return m_responder(request);
    if (!m_queue.isEmpty())
        return m_queue.takeFirst();
    return m_defaultReply;
}

// Writes Content-Length and Connection itself, so a reply whose `headers` hold one of them sends
// it twice. An empty contentType leaves that header out.
void CRecordingHttpServer::answer(QTcpSocket* socket, const SScriptedReply& reply)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& header : reply.headers)
        out += header.first + ": " + header.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    out += reply.body;
    socket->write(out);
}

// With boundary b and body "--b\r\nH: 1\r\n\r\nx\r\n--b--", pos moves from 0 over the delimiter
// and line end to 5, and the next delimiter's line end is at 14. The chunk "H: 1\r\n\r\nx" becomes
// one part with body "x"; pos 16 then leads to the closing mark. Without a boundary the result is
// empty.
QVector<SRecordedPart> CRecordingHttpServer::parseMultipart(const QByteArray& contentType, const QByteArray& body)
{
    QVector<SRecordedPart> parts;
    QByteArray boundary;
    if (!headerParameter(contentType, "boundary", &boundary) || boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    int pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break; // closing delimiter
        if (body.mid(pos, 2) == "\r\n")
            pos += 2;
        // The line end before a delimiter belongs to the delimiter, so a part's body keeps just
        // its own bytes. A part with no delimiter after it is not returned.
        const int next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        const QByteArray chunk = body.mid(pos, next - pos);
        const int headEnd = chunk.indexOf("\r\n\r\n");
        SRecordedPart part;
        if (headEnd >= 0) {
            part.headers = parseHeaderLines(chunk.left(headEnd));
            part.body = chunk.mid(headEnd + 4);
        } else {
            part.body = chunk;
        }
        const QByteArray disposition = part.header("Content-Disposition");
        headerParameter(disposition, "name", &part.name);
        // Tells a part with an empty filename="" from a part without the parameter; fileName is
        // empty in both.
        part.hasFileName = headerParameter(disposition, "filename", &part.fileName);
        part.contentType = part.header("Content-Type");
        parts.append(part);
        // Steps over the line end so that pos stands on the "--" of the next delimiter, as the
        // loop expects.
        pos = next + 2;
    }
    return parts;
}

// ---------------------------------------------------------------------------

bool CTestPki::run(const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(m_folder);
    // openssl writes its complaints to standard error; merged, they end up in errorText().
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForStarted(10000)) {
        m_error = QStringLiteral("openssl did not start");
        return false;
    }
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

bool CTestPki::create(const QString& folder, const QString& prefix)
{
    return createFor(folder, prefix, QString(), false);
}

bool CTestPki::createFor(const QString& folder, const QString& prefix, const QString& host, bool selfSigned)
{
    QDir().mkpath(folder);
    m_folder = folder;
    m_caKey = QDir(folder).filePath(prefix + QStringLiteral("-ca.key"));
    m_caCert = QDir(folder).filePath(prefix + QStringLiteral("-ca.pem"));
    m_serverKey = QDir(folder).filePath(prefix + QStringLiteral("-server.key"));
    m_serverCert = QDir(folder).filePath(prefix + QStringLiteral("-server.pem"));
    const QString csr = QDir(folder).filePath(prefix + QStringLiteral("-server.csr"));
    const QString ext = QDir(folder).filePath(prefix + QStringLiteral("-server.ext"));

    QFile extFile(ext);
    if (!extFile.open(QIODevice::WriteOnly))
        return false;
    extFile.write("basicConstraints=CA:FALSE\n"
                  "keyUsage=digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n"
                  + (host.isEmpty() ? QByteArray("subjectAltName=IP:127.0.0.1,DNS:localhost\n")
                                    : "subjectAltName=DNS:" + host.toLatin1() + '\n'));
    extFile.close();
    const QString subject = QStringLiteral("/CN=") + (host.isEmpty() ? QStringLiteral("127.0.0.1") : host);
    if (selfSigned) {
        // The certificate is its own issuer, so caCertificates() then returns the server
        // certificate. No CA key file is made in this case, and the extension file is not used.
        m_caCert = m_serverCert;
        return run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", m_serverKey, "-out", m_serverCert,
                    "-days", "2", "-subj", subject, "-addext", "subjectAltName=DNS:" + host});
    }

    // The order matters: the CA must exist before it can sign, and the signing step reads the
    // request written by the second. The first failure stops the chain and leaves its output in
    // m_error. The certificates last two days, so they are made anew rather than stored.
    return run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", m_caKey, "-out", m_caCert,
                "-days", "2", "-subj", "/CN=Kalvora Test CA " + prefix,
                "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign"})
        && run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", m_serverKey, "-out", csr,
                "-subj", subject})
        && run({"x509", "-req", "-in", csr, "-CA", m_caCert, "-CAkey", m_caKey, "-CAcreateserial",
                "-out", m_serverCert, "-days", "2", "-sha256", "-extfile", ext});
}

QList<QSslCertificate> CTestPki::caCertificates() const
{
    return QSslCertificate::fromPath(m_caCert, QSsl::Pem);
}

// Works on the whole process and adds up over calls. Configurations and sockets that already exist
// keep their old CA list, so call it before they are made. False when no certificate could be
// read.
bool CTestPki::trustInDefaultConfiguration() const
{
    const QList<QSslCertificate> ca = caCertificates();
    if (ca.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(ca);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

} // namespace ktest
