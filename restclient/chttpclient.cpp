#include "chttpclient.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace kprestclient {

namespace {
const QByteArray kContentType = QByteArrayLiteral("Content-Type");
}

CHttpClient::CHttpClient()
    : m_networkAccessManager(new QNetworkAccessManager(this))
{
}

CHttpClient::~CHttpClient() = default;

void CHttpClient::setBaseUrl(const QString& baseUrl) { m_baseUrl = baseUrl; }

const QString& CHttpClient::baseUrl() const { return m_baseUrl; }

void CHttpClient::setContentType(const QString& contentType) { m_contentType = contentType.toUtf8(); }

void CHttpClient::addRawHeader(const QString& name, const QString& value) { m_headers.insert(name, value); }

void CHttpClient::setBearerToken(const QString& token)
{
    m_headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
}

void CHttpClient::clearBearerToken()
{
    m_headers.remove(QStringLiteral("Authorization"));
}

void CHttpClient::applyHeaders(QNetworkRequest& request) const
{
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
}

void CHttpClient::applyContentType(QNetworkRequest& request) const
{
    request.setRawHeader(kContentType, m_contentType);
}

QNetworkReply* CHttpClient::get(const QUrl& url)
{
    QNetworkRequest request(url);
    applyHeaders(request);
    return m_networkAccessManager->get(request);
}

QNetworkReply* CHttpClient::postMultiPart(const QUrl& url, QHttpMultiPart* body)
{
    QNetworkRequest request(url);
    applyContentType(request);
    applyHeaders(request);
    return m_networkAccessManager->post(request, body);
}

QNetworkReply* CHttpClient::post(const QUrl& url, const QByteArray& body)
{
    QNetworkRequest request(url);
    applyContentType(request);
    applyHeaders(request);
    return m_networkAccessManager->post(request, body);
}

QNetworkReply* CHttpClient::put(const QUrl& url, const QByteArray& body)
{
    QNetworkRequest request(url);
    applyContentType(request);
    applyHeaders(request);
    return m_networkAccessManager->put(request, body);
}

QNetworkReply* CHttpClient::patch(const QUrl& url, const QByteArray& body)
{
    QNetworkRequest request(url);
    applyContentType(request);
    applyHeaders(request);
    return m_networkAccessManager->sendCustomRequest(request, QByteArrayLiteral("PATCH"), body);
}

QNetworkReply* CHttpClient::deleteResource(const QUrl& url, const QByteArray& body)
{
    QNetworkRequest request(url);
    applyHeaders(request);
    if (body.isEmpty())
        return m_networkAccessManager->deleteResource(request);
    applyContentType(request);
    return m_networkAccessManager->sendCustomRequest(request, QByteArrayLiteral("DELETE"), body);
}

} // namespace kprestclient
