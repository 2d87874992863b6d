#pragma once
// The process's HTTP client on QNetworkAccessManager: base URL, one
// Content-Type value and a table of extra headers (the bearer token among them).

#include "ihttpclient.h"

#include <QMap>
#include <QObject>

class QNetworkAccessManager;
class QNetworkRequest;

namespace kprestclient {

class CHttpClient : public QObject, public IHttpClient
{
    Q_OBJECT
    Q_INTERFACES(kprestclient::IHttpClient)
public:
    CHttpClient();
    ~CHttpClient() override;

    void setBaseUrl(const QString& baseUrl) override;
    const QString& baseUrl() const override;
    void setContentType(const QString& contentType) override;
    void addRawHeader(const QString& name, const QString& value) override;
    void setBearerToken(const QString& token) override;
    // Later requests carry no "Authorization" header.
    void clearBearerToken();

    QNetworkReply* get(const QUrl& url) override;
    QNetworkReply* postMultiPart(const QUrl& url, QHttpMultiPart* body) override;
    QNetworkReply* post(const QUrl& url, const QByteArray& body) override;
    QNetworkReply* put(const QUrl& url, const QByteArray& body) override;
    QNetworkReply* patch(const QUrl& url, const QByteArray& body) override;
    QNetworkReply* deleteResource(const QUrl& url, const QByteArray& body) override;

private:
    void applyHeaders(QNetworkRequest& request) const;
    void applyContentType(QNetworkRequest& request) const;

    QNetworkAccessManager* m_networkAccessManager = nullptr;
    QString m_baseUrl;
    QByteArray m_contentType;
    QMap<QString, QString> m_headers;
};

} // namespace kprestclient
