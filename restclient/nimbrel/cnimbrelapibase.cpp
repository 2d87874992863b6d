/*
 * Runs one request from building to outcome. send() lets the subclass fill in the URL and body
 * through makeRequest(), starts the timer, dispatches, and connects the reply. Arriving bytes
 * gather in a buffer under a size bound; when the reply finishes without a network error they are
 * parsed and handed to parseReply(), and signalFinished() follows either way. A time-out or a
 * passed bound aborts the reply, which leads into the same finishing path.
 */
#include "cnimbrelapibase.h"

#include "requestdispatch.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QTimer>

namespace kpnimbrelwebclient {

CApiBase::CApiBase(kprestclient::IHttpClient* client, EMethod method)
    : m_client(client)
    , m_method(method)
{
    // Queued connections can carry signalError()'s argument only once its type is registered.
    qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
}

// The reply may outlive this object, so its connections are cut before the members its handlers
// use are deleted.
CApiBase::~CApiBase()
{
    if (m_reply)
        disconnect(m_reply, nullptr, this, nullptr);
    delete m_buffer;
    delete m_timer;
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

// The failures below return before m_sent is set, so a request refused for a bad URL or a missing
// multipart body may be sent again once corrected. After a successful dispatch a second call gets
// kNotSent.
int CApiBase::send()
{
    if (!m_client || m_sent)
        return kNotSent;
    makeRequest();
    if (m_url.isEmpty() || !m_url.isValid())
        return kNotSent;

    // The multipart body type counts for a POST alone; with another method the request goes out
    // without the multipart body.
    const bool multiPartPost = m_method == ePost && m_bodyType == eMultiPartBody;
    if (multiPartPost && !m_multiPart)
        return kNotSent;
    // m_timeout is passed by reference: a negative value is replaced by the default wait, which
    // getTimeout() returns from then on.
    m_timer = kprestclient::restartRequestTimer(m_timer, this, m_timeout);
    connect(m_timer, &QTimer::timeout, this, &CApiBase::onTimeout);

    kprestclient::SRequestParts parts;
    parts.method = m_method;
    parts.url = m_url;
    parts.json = m_requestJson.toJson();
    parts.multiPart = multiPartPost ? m_multiPart : nullptr;
    QNetworkReply* reply = kprestclient::dispatchRequest(m_client, parts);
    if (!reply) {
        // Nothing went out, so the running timer must go too, or it would later report a time-out
        // for a request that was not sent.
        delete m_timer;
        m_timer = nullptr;
        return kNotSent;
    }

    m_sent = true;
    m_reply = reply;
    m_buffer = new QBuffer;
    m_buffer->open(QIODevice::ReadWrite);
    m_replyBound.start(kprestclient::CReplyBound::kJsonReplyBytes);
    connect(reply, &QNetworkReply::finished, this, &CApiBase::onReplyFinished);
    // Aborting an oversized reply would show up as a cancelled operation; the passed bound is
    // reported as a content error instead.
    connect(reply, &QNetworkReply::errorOccurred, this, [this](QNetworkReply::NetworkError error) {
        emit signalError(m_replyBound.isPassed() ? QNetworkReply::UnknownContentError : error);
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this]() {
        if (m_reply && !m_replyBound.admitsDeclared(m_reply))
            m_reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this]() { takeArrived(); });
    connect(reply, &QNetworkReply::downloadProgress, this, &CApiBase::signalProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &CApiBase::signalProgress);
    return 0;
}

// Reacts only to the finished signal of the current reply. Remaining bytes are taken before the
// error is worked out, because this last read can itself pass the bound and turn a success into a
// failure.
void CApiBase::onReplyFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply || sender() != reply)
        return;
    takeArrived();
    const int error = m_replyBound.isPassed() ? int(QNetworkReply::UnknownContentError) : int(reply->error());
    m_lastError = error;
    if (error == QNetworkReply::NoError) {
        // With m_parseReply off the JSON document stays as it was, yet parseReply() still runs.
        if (m_parseReply)
            m_replyJson = QJsonDocument::fromJson(m_buffer->data());
        parseReply();
    }
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    // Released once done; the request stays sent.
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    emit signalFinished(error == QNetworkReply::NoError);
}

void CApiBase::takeArrived()
{
    if (!m_reply || !m_buffer || !m_reply->isOpen() || m_replyBound.isPassed())
        return;
    // Aborting finishes the reply at once (onReplyFinished).
    if (!m_replyBound.admits(m_reply, m_reply->bytesAvailable()))
        m_reply->abort();
    else
        m_buffer->write(m_reply->readAll());
}

// The timer member is cleared first, so the finish handler started by the abort does not touch it
// again. signalTimeout() goes out before the abort, so listeners hear of the time-out before
// signalFinished(false).
void CApiBase::onTimeout()
{
    if (m_timer) {
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    emit signalTimeout();
    if (m_reply)
        m_reply->abort();
}

// A passed bound outranks the reply's own error. While the reply exists its error is returned
// directly; once it is deleted the QPointer is null and the value saved by onReplyFinished() takes
// over.
int CApiBase::getNetworkError() const
{
    if (m_replyBound.isPassed())
        return int(QNetworkReply::UnknownContentError);
    if (m_reply)
        return int(m_reply->error());
    return m_sent ? m_lastError : int(QNetworkReply::UnknownNetworkError);
}

} // namespace kpnimbrelwebclient
