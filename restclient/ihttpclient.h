#pragma once
// The HTTP client interface every request goes out through.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QHttpMultiPart;
class QNetworkReply;

namespace kprestclient {

class CReplyShare;
class CSeenRecords;

class IHttpClient
{
public:
    virtual ~IHttpClient() = default;

    virtual void setBaseUrl(const QString& baseUrl) = 0;
    virtual const QString& baseUrl() const = 0;
    virtual void setContentType(const QString& contentType) = 0;
    virtual void addRawHeader(const QString& name, const QString& value) = 0;
    virtual void setBearerToken(const QString& token) = 0;

    virtual QNetworkReply* get(const QUrl& url) = 0;
    // A GET on connections of its own, so that it does not wait for those the
    // other requests hold (a client with one set of connections sends it as get).
    virtual QNetworkReply* getAside(const QUrl& url) { return get(url); }
    virtual QNetworkReply* postMultiPart(const QUrl& url, QHttpMultiPart* body) = 0;
    virtual QNetworkReply* post(const QUrl& url, const QByteArray& body) = 0;
    virtual QNetworkReply* put(const QUrl& url, const QByteArray& body) = 0;
    virtual QNetworkReply* patch(const QUrl& url, const QByteArray& body) = 0;
    virtual QNetworkReply* deleteResource(const QUrl& url, const QByteArray& body) = 0;

    // The server refused the "Authorization" value `rejected`: `done` is
    // called later (never inside this call, and not after `context` is gone)
    // with true once a newer token is set, false when none can be had.
    virtual void renewRejectedToken(const QByteArray& rejected, QObject* context, std::function<void(bool)> done) = 0;

    // The GET replies this client's requests share, or nullptr.
    virtual CReplyShare* replyShare() { return nullptr; }
    // The records this client's session read from the server, or nullptr.
    virtual CSeenRecords* seenRecords() { return nullptr; }
};

} // namespace kprestclient

Q_DECLARE_INTERFACE(kprestclient::IHttpClient, "IHttpClient")
