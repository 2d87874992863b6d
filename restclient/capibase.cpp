/*
 * Carries one web request from send() to signalFinished. send() has the subclass build the
 * request, then holds it back, joins another request's answer, or starts a network reply. Arriving
 * bytes pass through drainReply() into an internal buffer or the caller's device, and
 * onReplyFinished() hands them to parseReply() and finish(). A 401 answer takes a detour through
 * token renewal and, where that succeeds, one second try. The flags behind isPending() cover the
 * waits without a running reply, and the judgements on an answer give their negative result until
 * those are cleared. CRefusalWatch keeps, per thread, what the last finished request was told.
 */
#include "capibase.h"

#include "creplyshare.h"
#include "cseenrecords.h"
#include "logsink.h"
#include "requestdispatch.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QTimer>

#include <utility>

namespace kpquellarclient {

CApiBase::CApiBase(kprestclient::IHttpClient* client, EMethod method)
    : m_client(client)
    , m_allowedErrors {QNetworkReply::ContentOperationNotPermittedError,
                       QNetworkReply::AuthenticationRequiredError}
    , m_method(method)
{
    // Lets the error type of signalError travel through queued connections, which need it
    // registered by name.
    qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
}

CApiBase::~CApiBase()
{
    // Requests waiting on this one would stay pending for good; told of a failure, each sends for
    // itself.
    if (!m_shareKey.isEmpty())
        releaseShare(false);
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        // Pointer and connections go before abort(), which emits finished() at once and would
        // otherwise run onReplyFinished() on an object being destroyed.
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    delete m_timer;
    if (m_ownsOutput)
        delete m_outputDevice;
    releaseMultiPart();
}

void CApiBase::releaseMultiPart()
{
    // A body not yet handed to a reply is still ours.
    if (m_multiPart && !m_multiPart->parent())
        delete m_multiPart.data();
    // A body that has a parent is only forgotten here: the reply that owns it deletes it.
    m_multiPart.clear();
}

QString CApiBase::encodeValue(const QString& value)
{
    // Percent-encoding yields pure ASCII, so Latin-1 loses nothing: "a b/ä" becomes
    // "a%20b%2F%C3%A4".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

void CApiBase::setUrlPath(const QString& path)
{
    m_url = kprestclient::requestUrl(m_client, path);
}

void CApiBase::setBodyType(int bodyType)
{
    m_bodyType = bodyType; // the content type is named as the request goes out
}

void CApiBase::setRequestJson(const QJsonDocument& document) { m_requestJson = document; }

void CApiBase::setMultiPart(QHttpMultiPart* multiPart)
{
    // Setting the body already held must not delete it.
    if (m_multiPart.data() != multiPart)
        releaseMultiPart();
    m_multiPart = multiPart;
}

bool CApiBase::setOutputDevice(QIODevice* device)
{
    // Refused as well once startReply() has chosen an output, its own buffer included, so the
    // target cannot change under a reply.
    if (m_outputDevice || m_callerOutputDevice)
        return false;
    m_callerOutputDevice = device;
    return true;
}

int CApiBase::send()
{
    // One exchange at a time: a second send would overwrite the state the first still needs.
    if (!m_client || isPending())
        return kNotSent;

    buildRequest();
    // Checked only now because buildRequest() is what sets the address.
    if (m_url.isEmpty() || !m_url.isValid())
        return kNotSent;

    // What an earlier send left must not speak for this one: getErrorCode() reads m_replyJson, and
    // a parse that says nothing would inherit the old read state.
    m_replyJson = QJsonDocument();
    m_parsedRead = kprestclient::ERead::eUnreadable;
    const bool multiPartPost = m_method == ePost && m_bodyType == eMultiPartBody;
    if (multiPartPost && !m_multiPart)
        return kNotSent;
    // The second try is granted per send, not per object.
    m_bRetried = false;
    m_httpStatus = 0;
    m_notFoundBody.clear();
    m_refusalBody.clear();
    m_reportType.clear();
    // Comes before the share, so a held request never registers as a sender others wait for. The
    // caller sees 0, and the request stays pending until sendHeld() or finishHeld().
    if (holdsSend()) {
        m_bHeld = true;
        return 0;
    }
    if (joinsShare())
        return 0;
    return startReply() ? 0 : kNotSent;
}

bool CApiBase::holdsFinish(int /*networkError*/) { return false; }

// Goes straight to startReply(), past holdsSend() and the share. On failure the finish is queued,
// so the caller has the false in hand before signalFinished arrives.
bool CApiBase::sendHeld()
{
    m_bHeld = false;
    m_httpStatus = 0;
    m_notFoundBody.clear();
    m_refusalBody.clear();
    m_reportType.clear();
    if (startReply())
        return true;
    // Nothing went out: told as it is, not settled again.
    QTimer::singleShot(0, this, [this] { finishHeld(QNetworkReply::UnknownNetworkError); });
    return false;
}

void CApiBase::finishHeld(int networkError, const QJsonDocument& reply)
{
    // Cleared before the watch is told, since isServersRefusal() answers false for a pending
    // request.
    m_bHeld = false;
    m_lastNetworkError = networkError;
    // A null document means no replacement: the reply that came stays, and its error code decides
    // the signal.
    if (!reply.isNull())
        m_replyJson = reply;
    releaseMultiPart();
    CRefusalWatch::noteFinished(*this);
    emit signalFinished(networkError == QNetworkReply::NoError && getErrorCode() == 0);
}

// Three ways out: a body already kept is delivered from the event loop, a running sender of the
// same URL takes this request as a waiter, or this request becomes the sender. The last returns
// false with m_shareKey set, so send() goes on to the network and finish() later answers for the
// waiters.
bool CApiBase::joinsShare()
{
    kprestclient::CReplyShare* share = m_client->replyShare();
    if (!share || !share->isOpen())
        return false;
    // Shared answers are JSON bodies held in memory, so a request writing to a caller's device or
    // not parsing JSON goes alone.
    if (m_method != eGet || !m_bShareable || m_callerOutputDevice || !m_parseJson)
        return false;
    const QString key = m_url.toString(QUrl::FullyEncoded);
    QByteArray body;
    if (share->kept(key, &body)) {
        m_bAwaitingShare = true;
        // Queued, so that send() returns before signalFinished, just as with a network reply.
        QTimer::singleShot(0, this, [this, body] { takeSharedReply(body); });
        return true;
    }
    // Only requests of this class register as senders.
    if (auto* first = static_cast<CApiBase*>(share->sender(key))) {
        m_bAwaitingShare = true;
        first->m_shareWaiters.append(this);
        return true;
    }
    share->setSender(key, this);
    m_shareKey = key;
    return false;
}

// Each waiter parses the shared body itself, into its own outputs. The waiting flag falls first,
// because pending requests read as unreadable.
void CApiBase::takeSharedReply(const QByteArray& body)
{
    m_bAwaitingShare = false;
    m_lastNetworkError = QNetworkReply::NoError;
    readReplyJson(body);
    parseReply();
    finish(QNetworkReply::NoError);
}

void CApiBase::releaseShare(bool success)
{
    // Key and waiter list are emptied before anyone is told, so the same outcome is not passed on
    // twice.
    const QString key = m_shareKey;
    m_shareKey.clear();
    QByteArray body;
    // The cast holds because finish() reports success only when the output is the internal buffer.
    if (success)
        body = static_cast<QBuffer*>(m_outputDevice)->data();
    if (kprestclient::CReplyShare* share = m_client->replyShare())
        share->release(key, this, success ? &body : nullptr);
    const QList<QPointer<CApiBase>> waiters = std::exchange(m_shareWaiters, {});
    for (const QPointer<CApiBase>& waiter : waiters) {
        CApiBase* request = waiter.data();
        if (!request)
            continue;
        if (success) {
            // The waiter is the timer's context object: if it is deleted before the event loop
            // gets there, the call is dropped.
            QTimer::singleShot(0, request, [request, body] { request->takeSharedReply(body); });
            continue;
        }
        // Without a shared answer each asks for itself.
        request->m_bAwaitingShare = false;
        // Started directly, without joining a share again: three waiters on a failed sender make
        // three requests of their own.
        if (!request->startReply())
            QTimer::singleShot(0, request, [request] { request->finish(QNetworkReply::UnknownNetworkError); });
    }
}

// Serves first tries, second tries, held sends and waiters left without a shared answer. When
// nothing is dispatched it returns before touching the output or the held bytes, so
// onTokenRenewed() can still deliver the first refusal.
bool CApiBase::startReply()
{
    const bool multiPartPost = m_method == ePost && m_bodyType == eMultiPartBody;
    kprestclient::SRequestParts parts;
    parts.method = m_method;
    parts.url = m_url;
    parts.aside = m_bAside;
    parts.json = m_requestJson.toJson();
    parts.multiPart = multiPartPost ? m_multiPart.data() : nullptr;
    if (m_bodyType == eJsonBody)
        parts.deleteBody = parts.json;
    QNetworkReply* reply = kprestclient::dispatchRequest(m_client, parts);
    if (!reply)
        return false;

    // The body lives as long as the reply that reads it.
    if (multiPartPost && m_multiPart && !m_multiPart->parent())
        m_multiPart->setParent(reply);

    // A second try starts without a timer, as the end of the first reply deleted it.
    m_timer = kprestclient::restartRequestTimer(m_timer, this, m_timeout);
    connect(m_timer, &QTimer::timeout, this, &CApiBase::onTimeout);

    if (m_callerOutputDevice) {
        m_outputDevice = m_callerOutputDevice;
        m_ownsOutput = false;
    } else {
        // A fresh buffer for each try keeps the refused first body from standing in front of the
        // second one.
        if (m_ownsOutput)
            delete m_outputDevice;
        auto* buffer = new QBuffer;
        buffer->open(QIODevice::ReadWrite);
        m_outputDevice = buffer;
        m_ownsOutput = true;
    }

    // A refusal held back is not the answer once the request goes again.
    m_heldReply.clear();
    m_notFoundBody.clear();
    m_refusalBody.clear();
    m_reportType.clear();
    // Bodies kept in memory get the JSON bound, those going to a caller's device the download
    // bound.
    m_replyBound.start(m_callerOutputDevice ? m_downloadBound : kprestclient::CReplyBound::kJsonReplyBytes);
    // Set before the connections, since the slots compare sender() with it.
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &CApiBase::onReplyHeaders);
    connect(reply, &QNetworkReply::finished, this, &CApiBase::onReplyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &CApiBase::onReplyError);
    connect(reply, &QNetworkReply::readyRead, this, &CApiBase::onReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &CApiBase::signalProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &CApiBase::signalProgress);
    return true;
}

// Goes by the status alone, which is known with the headers, so drainReply() can ask while the
// body is still arriving.
bool CApiBase::mayRetry(QNetworkReply* reply) const
{
    if (!reply || m_bRetried || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 401)
        return false;
    if (!(m_method == ePost && m_bodyType == eMultiPartBody))
        return true;
    // A multipart body is built again over its devices, read from their start.
    if (!m_multiPart)
        return false;
    // The devices must be children of the multipart to be found here; a sequential one cannot be
    // read a second time.
    for (QIODevice* device : m_multiPart->findChildren<QIODevice*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (device->isSequential())
            return false;
    }
    return true;
}

bool CApiBase::retriesWithNewToken(QNetworkReply* reply) const
{
    return reply && reply->error() == QNetworkReply::AuthenticationRequiredError && mayRetry(reply);
}

bool CApiBase::rebuildMultiPart()
{
    QHttpMultiPart* previous = m_multiPart.data();
    if (!previous)
        return false;
    // Rewound before the rebuild, since the first try has read the devices, perhaps to their end.
    for (QIODevice* device : previous->findChildren<QIODevice*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (device->isSequential() || !device->seek(0))
            return false;
    }
    // The same boundary, so the second body is the first one byte for byte.
    const QByteArray boundary = previous->boundary();
    // The new body takes the devices over; setMultiPart() releases the previous one.
    buildRequest();
    // A buildRequest() that set no new body leaves nothing fit to send again.
    if (!m_multiPart || m_multiPart.data() == previous)
        return false;
    m_multiPart->setBoundary(boundary);
    return true;
}

void CApiBase::onReplyError(QNetworkReply::NetworkError error)
{
    // refuseReply() ends the reply by aborting it, which Qt reports as a cancelled operation; the
    // signal names the same error as getNetworkError() instead.
    if (m_replyBound.isPassed()) {
        emit signalError(QNetworkReply::UnknownContentError);
        return;
    }
    // Reported with the outcome of the second try.
    if (retriesWithNewToken(m_reply))
        return;
    emit signalError(error);
}

void CApiBase::onReplyHeaders()
{
    // Ignores a signal from any reply but the current one.
    if (!m_reply || sender() != m_reply)
        return;
    // A refusal kept for the second try is held in memory.
    if (m_callerOutputDevice && (mayRetry(m_reply) || notFound(m_reply)))
        m_replyBound.tighten(kprestclient::CReplyBound::kJsonReplyBytes);
    if (!m_replyBound.admitsDeclared(m_reply))
        refuseReply();
}

// A running reply finishes inside abort(): on return m_reply can be null and signalFinished
// already sent, so callers return right after.
void CApiBase::refuseReply()
{
    // Aborting finishes the reply at once (onReplyFinished).
    if (m_reply)
        m_reply->abort();
}

// Runs on each readyRead and once more at the finish, for bytes that came with the end of the
// reply.
void CApiBase::drainReply()
{
    if (!m_reply || !m_outputDevice || !m_reply->isOpen() || m_replyBound.isPassed())
        return;
    // Asked before reading, so bytes past the bound reach neither memory nor the device.
    if (!m_replyBound.admits(m_reply, m_reply->bytesAvailable())) {
        refuseReply();
        return;
    }
    const QByteArray bytes = m_reply->readAll();
    if (bytes.isEmpty())
        return;
    // A not-found answer is no content: it is held to be judged.
    if (notFound(m_reply)) {
        m_notFoundBody.append(bytes);
        return;
    }
    // A refusal's report is kept to be judged as well (isServersRefusal()).
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // This is a copy: the same bytes also go on to the output below, where the JSON of an allowed
    // error is parsed from.
    if (status >= 400 && status < 500)
        m_refusalBody.append(bytes);
    // A refusal that is tried again stays out of the caller's device.
    if (m_callerOutputDevice && mayRetry(m_reply))
        m_heldReply.append(bytes);
    else
        m_outputDevice->write(bytes);
}

// Does nothing when no bytes were held, so both finishing paths can call it unconditionally.
void CApiBase::releaseHeldReply()
{
    if (!m_heldReply.isEmpty() && m_outputDevice)
        m_outputDevice->write(m_heldReply);
    m_heldReply.clear();
}

void CApiBase::onReadyRead() { drainReply(); }

void CApiBase::onReplyFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply || sender() != reply)
        return;
    drainReply();

    // A reply over its bound was aborted from here, so its own error would tell only of the
    // cancelling.
    const int error = m_replyBound.isPassed() ? int(QNetworkReply::UnknownContentError) : int(reply->error());
    m_lastNetworkError = error;
    m_httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_httpStatus >= 400 && m_httpStatus < 500)
        m_reportType = reply->rawHeader("Content-Type");
    const bool retry = !m_replyBound.isPassed() && retriesWithNewToken(reply);
    // The header as it was sent, telling the client which token was rejected.
    const QByteArray rejected = reply->request().rawHeader("Authorization");
    if (m_timer) {
        m_timer->stop();
        delete m_timer;
        m_timer = nullptr;
    }
    // From here on the old reply can no longer reach this object, even if a second one starts
    // before it is deleted.
    disconnect(reply, nullptr, this, nullptr);
    m_reply = nullptr;
    // The body of a request sent again outlives its first reply.
    if (retry && m_multiPart && m_multiPart->parent() == reply)
        m_multiPart->setParent(nullptr);
    reply->deleteLater();

    if (retry) {
        m_bRetried = true;
        // Keeps isPending() true between the two replies, when m_reply is null.
        m_bAwaitingToken = true;
        m_client->renewRejectedToken(rejected, this, [this](bool renewed) { onTokenRenewed(renewed); });
        return;
    }
    // Allowed errors still get their body parsed, so a 401 that is not retried can deliver the
    // server's error code. Other failures, such as a 404, skip parseReply() and leave the read
    // state unreadable.
    if (error == QNetworkReply::NoError || m_allowedErrors.contains(error)) {
        // Only the internal buffer is read as JSON; with a caller's device parseReply() runs on an
        // empty m_replyJson.
        if (m_parseJson && m_ownsOutput)
            readReplyJson(static_cast<QBuffer*>(m_outputDevice)->data());
        parseReply();
    }
    releaseHeldReply();
    finish(error);
}

void CApiBase::onTokenRenewed(bool renewed)
{
    m_bAwaitingToken = false;
    const bool multiPartPost = m_method == ePost && m_bodyType == eMultiPartBody;
    // The order matters: the body is rebuilt only with a new token in hand, and sent only once
    // rebuilt.
    if (renewed && (!multiPartPost || rebuildMultiPart()) && startReply())
        return;
    // No new token: the refusal as it came.
    releaseHeldReply();
    // The error onReplyError() kept back while a second try was possible.
    emit signalError(QNetworkReply::AuthenticationRequiredError);
    if (m_parseJson && m_ownsOutput) {
        auto* buffer = static_cast<QBuffer*>(m_outputDevice);
        m_replyJson = QJsonDocument::fromJson(buffer->data());
    }
    parseReply();
    finish(QNetworkReply::AuthenticationRequiredError);
}

void CApiBase::finish(int error)
{
    // Nothing is released or signalled for a held finish; the request stays pending until the
    // subclass goes on.
    if (holdsFinish(error)) {
        m_bHeld = true;
        return;
    }
    releaseMultiPart();
    // Only an answer without an error code is shared. A reply this class refused carries -1, so
    // its waiters ask for themselves.
    if (!m_shareKey.isEmpty())
        releaseShare(error == QNetworkReply::NoError && getErrorCode() == 0 && m_ownsOutput && m_outputDevice);
    noteSeen(error == QNetworkReply::NoError && getErrorCode() == 0);
    CRefusalWatch::noteFinished(*this);
    // Comes last, with no member touched afterwards, since a slot may start the next send.
    emit signalFinished(error == QNetworkReply::NoError && getErrorCode() == 0);
}

void CApiBase::noteSeen(bool success)
{
    kprestclient::CSeenRecords* seen = m_client ? m_client->seenRecords() : nullptr;
    if (!seen || !success)
        return;
    // Keyed by the fully encoded URL, as in seenBefore(). A successful delete forgets the record,
    // so a later "none" at that URL is believed.
    if (m_method == eGet && m_parsedRead == kprestclient::ERead::eFound)
        seen->found(m_url.toString(QUrl::FullyEncoded));
    else if (m_method == eDelete)
        seen->removed(m_url.toString(QUrl::FullyEncoded));
}

void CApiBase::onTimeout()
{
    if (m_timer) {
        // The timer's own signal is still running, so it is deleted later. Clearing the pointer
        // keeps onReplyFinished(), which abort() runs at once, from deleting it a second time.
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    // Listeners hear of the time-out before the error and the finish that abort() brings.
    emit signalTimeout();
    if (m_reply)
        m_reply->abort();
}

int CApiBase::getNetworkError() const
{
    // The bound goes first: the aborted reply would name a cancelled operation instead.
    if (m_replyBound.isPassed())
        return QNetworkReply::UnknownContentError;
    if (m_reply)
        return m_reply->error();
    return m_lastNetworkError;
}

kprestclient::ERead CApiBase::replyRead() const
{
    if (isPending())
        return kprestclient::ERead::eUnreadable;
    // The parse is believed only for an exchange without network error and without error code, so
    // an eFound set beside an error code does not count.
    if (m_lastNetworkError == QNetworkReply::NoError && getErrorCode() == 0)
        return m_parsedRead;
    if (m_bNoneOnNotFound && isServersNotFound())
        return kprestclient::ERead::eNone;
    return kprestclient::ERead::eUnreadable;
}

kprestclient::CReadState CApiBase::readState() const
{
    const kprestclient::ERead read = replyRead();
    // A record read earlier and now answered with "none" is doubted: the default state returned
    // stands for a read that failed, so callers do not take the record as gone.
    if (read == kprestclient::ERead::eNone && seenBefore()) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                     QStringLiteral("%1 : the server says it holds none of what this workstation read from it "
                                    "earlier; taken as a reply that cannot be read")
                         .arg(m_url.path()));
        return {};
    }
    return kprestclient::CReadState(read);
}

bool CApiBase::seenBefore() const
{
    kprestclient::CSeenRecords* seen = m_client ? m_client->seenRecords() : nullptr;
    return m_method == eGet && seen && seen->seen(m_url.toString(QUrl::FullyEncoded));
}

bool CApiBase::notFound(const QNetworkReply* reply)
{
    return reply && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 404;
}

bool CApiBase::isServersReport(const QByteArray& type, const QByteArray& body)
{
    // The server sends its reports as "application/json", with or without a charset.
    if (type.split(';').value(0).trimmed().toLower() != "application/json")
        return false;
    QJsonParseError error {};
    const QJsonDocument report = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !report.isObject())
        return false;
    const QJsonValue code = report.object().value(QStringLiteral("errorCode"));
    // {"errorCode": 5} is a report, {"errorCode": "5"} is not.
    return code.isDouble();
}

bool CApiBase::isServersNotFound() const
{
    // A 404 over its bound fails here, as its error was recorded as UnknownContentError.
    if (isPending() || m_lastNetworkError != QNetworkReply::ContentNotFoundError || m_httpStatus != 404)
        return false;
    return isServersReport(m_reportType, m_notFoundBody);
}

bool CApiBase::isServersRefusal() const
{
    // 404 is its "none", 401 a session to renew, 408 and 429 ask for a later try.
    if (isPending() || m_httpStatus < 400 || m_httpStatus >= 500 || m_httpStatus == 401 || m_httpStatus == 404
        || m_httpStatus == 408 || m_httpStatus == 429 || m_lastNetworkError == QNetworkReply::NoError)
        return false;
    return isServersReport(m_reportType, m_refusalBody);
}

QString CApiBase::serversRefusalWords() const
{
    if (!isServersRefusal())
        return QString();
    return QJsonDocument::fromJson(m_refusalBody).object().value(QStringLiteral("errorMessage")).toString();
}

namespace {

// The innermost open watch of this thread; m_outer links each to the one around it.
thread_local CRefusalWatch* t_watch = nullptr;

} // namespace

// Watches form a stack, so they must be closed in the reverse order of their opening, on the
// thread that opened them.
CRefusalWatch::CRefusalWatch()
    : m_outer(t_watch)
{
    t_watch = this;
}

CRefusalWatch::~CRefusalWatch()
{
    t_watch = m_outer;
    // The inner requests came later than what the outer watch had noted, so its refusal is out of
    // date. An inner watch that saw no request leaves it standing.
    if (m_outer && m_seen) {
        m_outer->m_seen = true;
        m_outer->m_refused = false;
        m_outer->m_words.clear();
    }
}

void CRefusalWatch::noteFinished(const CApiBase& request)
{
    if (!t_watch)
        return;
    // Each finish replaces the one before: a 400 followed by a successful request leaves no
    // refusal.
    t_watch->m_seen = true;
    t_watch->m_refused = request.isServersRefusal() && request.httpStatus() != 403;
    t_watch->m_words = t_watch->m_refused ? request.serversRefusalWords() : QString();
}

int CApiBase::getErrorCode() const
{
    // A missing or non-numeric code counts as 0, no error, and so does a reply that is empty or an
    // array.
    const QJsonValue value = m_replyJson.object().value(QStringLiteral("errorCode"));
    if (!value.isDouble())
        return 0;
    return static_cast<int>(value.toDouble());
}

bool CApiBase::refuseLongList(int entries, int most, const QString& what)
{
    // Exactly the limit still passes: with most 500, 500 entries are taken and 501 refused.
    if (entries <= most)
        return false;
    refuseReplyAs(QStringLiteral("%1 %2, more than the %3 any reply holds").arg(entries).arg(what).arg(most),
                  QStringLiteral("Too many ") + what);
    return true;
}

// An empty or blank body is let through as a null document, which reads as no error and no
// content.
void CApiBase::readReplyJson(const QByteArray& body)
{
    QJsonParseError error {};
    m_replyJson = QJsonDocument::fromJson(body, &error);
    // A body that does not parse (nested past the parser's depth, cut, not
    // JSON) would read as an answer without errors that holds nothing.
    if (!body.trimmed().isEmpty() && error.error != QJsonParseError::NoError)
        refuseReplyAs(QStringLiteral("its body is no JSON (%1 at %2)").arg(error.errorString()).arg(error.offset),
                      QStringLiteral("Malformed reply"));
}

bool CApiBase::refuseMalformedList(const QJsonValue& list, const QString& what)
{
    if (list.isUndefined() || list.isNull())
        return false;
    // An empty array passes; one entry that is no object, as in [{}, 7], refuses the whole list.
    bool objects = list.isArray();
    if (objects) {
        for (const QJsonValue& entry : list.toArray())
            objects = objects && entry.isObject();
    }
    if (objects)
        return false;
    refuseReplyAs(QStringLiteral("its %1 are no list of records").arg(what), QStringLiteral("Malformed ") + what);
    return true;
}

bool CApiBase::refuseUnreadable(bool read, const QString& what)
{
    // The server's own error code stays the answer.
    if (read || getErrorCode() != 0)
        return false;
    refuseReplyAs(QStringLiteral("it holds no readable %1").arg(what), QStringLiteral("Unreadable ") + what);
    return true;
}

// The first check lets absent and null through, the second catches them. With an error code from
// the server an absent list is not refused and eFound is set, but replyRead() still answers
// unreadable because of the code.
bool CApiBase::refuseUnlessList(const QJsonValue& list, const QString& what)
{
    // There but no list of records, or not there at all.
    if (refuseMalformedList(list, what) || refuseUnreadable(list.isArray(), what))
        return true;
    setReadState(kprestclient::ERead::eFound);
    return false;
}

// Replaces the whole reply, so nothing of the refused content stays in m_replyJson. The -1 makes
// finish() signal failure although getNetworkError() may still say NoError.
void CApiBase::refuseReplyAs(const QString& reason, const QString& message)
{
    Logsink::GetInstance().Log("Main", Logsink::Warning, QStringLiteral("Reply of %1 refused: %2").arg(m_url.path(), reason));
    m_replyJson = QJsonDocument(
        QJsonObject {{QStringLiteral("errorCode"), -1}, {QStringLiteral("errorMessage"), message}});
}

} // namespace kpquellarclient
