#include "cnimbrelapibase.h"

#include "cwaits.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QTimer>

namespace kpnimbrelwebclient {

CApiBase::CApiBase(kprestclient::IHttpClient* client, int method)
    : m_client(client)
    , m_method(method)
{
    qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
}

CApiBase::~CApiBase()
{
    if (m_reply)
        disconnect(m_reply, nullptr, this, nullptr);
    delete m_buffer;
    delete m_timer;
}

void CApiBase::setUrlPath(const QString& path)
{
    const QString base = m_client ? m_client->baseUrl() : QString();
    m_url = QUrl(base + path, QUrl::TolerantMode);
}

void CApiBase::setBodyType(int bodyType)
{
    m_bodyType = bodyType;
    if (bodyType == eJsonBody && m_client)
        m_client->setContentType(QStringLiteral("application/json"));
}

void CApiBase::setRequestJson(const QJsonDocument& document) { m_requestJson = document; }

int CApiBase::send()
{
    if (!m_client || m_sent)
        return kNotSent;
    makeRequest();
    if (m_url.isEmpty() || !m_url.isValid())
        return kNotSent;

    if (m_timer) {
        m_timer->stop();
        delete m_timer;
    }
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    if (m_timeout < 0)
        m_timeout = kalvora::CWaits::request();
    m_timer->setInterval(m_timeout);
    connect(m_timer, &QTimer::timeout, this, &CApiBase::onTimeout);
    m_timer->start();

    const QByteArray json = m_requestJson.toJson();
    QNetworkReply* reply = nullptr;
    switch (m_method) {
    case eGet:
        reply = m_client->get(m_url);
        break;
    case ePost:
        if (m_bodyType == eMultiPartBody) {
            if (!m_multiPart)
                return kNotSent;
            m_client->setContentType(QStringLiteral("multipart/form-data; boundary=\"%1\"")
                                         .arg(QString::fromLatin1(m_multiPart->boundary())));
            reply = m_client->postMultiPart(m_url, m_multiPart);
        } else {
            reply = m_client->post(m_url, json);
        }
        break;
    case ePut:
        reply = m_client->put(m_url, json);
        break;
    case ePatch:
        reply = m_client->patch(m_url, json);
        break;
    case eDelete:
        reply = m_client->deleteResource(m_url, QByteArray());
        break;
    default:
        break;
    }
    if (!reply) {
        delete m_timer;
        m_timer = nullptr;
        return kNotSent;
    }

    m_sent = true;
    m_reply = reply;
    m_buffer = new QBuffer;
    m_buffer->open(QIODevice::ReadWrite);
    connect(reply, &QNetworkReply::finished, this, &CApiBase::onReplyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &CApiBase::signalError);
    connect(reply, &QNetworkReply::readyRead, this, [this]() {
        if (m_reply && m_buffer)
            m_buffer->write(m_reply->readAll());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, &CApiBase::signalProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &CApiBase::signalProgress);
    return 0;
}

void CApiBase::onReplyFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply || sender() != reply)
        return;
    if (reply->isOpen())
        m_buffer->write(reply->readAll());
    const int error = reply->error();
    m_lastError = error;
    if (error == QNetworkReply::NoError) {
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

int CApiBase::getNetworkError() const
{
    if (m_reply)
        return int(m_reply->error());
    return m_sent ? m_lastError : int(QNetworkReply::UnknownNetworkError);
}

} // namespace kpnimbrelwebclient
