#pragma once
// The process's HTTP client on QNetworkAccessManager: base URL, one
// Content-Type value and a table of extra headers (the bearer token among them).

#include "creplyshare.h"
#include "cseenrecords.h"
#include "ihttpclient.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class QIODevice;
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
    QNetworkReply* getAside(const QUrl& url) override;
    QNetworkReply* postMultiPart(const QUrl& url, QHttpMultiPart* body) override;
    QNetworkReply* post(const QUrl& url, const QByteArray& body) override;
    QNetworkReply* put(const QUrl& url, const QByteArray& body) override;
    QNetworkReply* patch(const QUrl& url, const QByteArray& body) override;
    QNetworkReply* deleteResource(const QUrl& url, const QByteArray& body) override;

    // The session's way to a new bearer token after the server refused one.
    // It returns at once and calls `done` once the renewal ended (1 when it
    // set a token, 0 when there is none); it runs once for every refused
    // token however many requests were refused with it, and requests refused
    // meanwhile join it. Dropped when `owner` goes or clears it.
    using FRenewer = std::function<void(std::function<void(int)> done)>;
    void setTokenRenewer(QObject* owner, FRenewer renewer);
    void clearTokenRenewer(QObject* owner);
    // The session ended: later requests carry no token, and every request
    // under way that carries one is aborted, so nothing it brings is taken.
    void endSession();
    void renewRejectedToken(const QByteArray& rejected, QObject* context, std::function<void(bool)> done) override;

    CReplyShare* replyShare() override { return &m_replyShare; }
    CSeenRecords* seenRecords() override { return &m_seenRecords; }

signals:
    // Every reply this client starts, as it goes out (the server check
    // watches how long the ones the user waits on take).
    void signalReplyStarted(QNetworkReply* reply);

private:
    QNetworkReply* started(QNetworkReply* reply);
    QNetworkReply* withBody(QNetworkReply* reply, QIODevice* body);
    struct SRenewalWaiter
    {
        QByteArray rejected;
        QPointer<QObject> context;
        std::function<void(bool)> done;
    };
    QByteArray authorization() const;
    void runRenewal();
    void endRenewal();

    void applyHeaders(QNetworkRequest& request) const;
    void applyContentType(QNetworkRequest& request) const;

    QNetworkAccessManager* m_networkAccessManager = nullptr;
    // Qt opens at most six connections to a server per manager: the side
    // reads have a manager, and so six connections, of their own.
    QNetworkAccessManager* m_asideNetworkAccessManager = nullptr;
    QString m_baseUrl;
    QByteArray m_contentType;
    QMap<QString, QString> m_headers;
    QPointer<QObject> m_renewerOwner;
    FRenewer m_renewer;
    // Replies under way that carry the session's token.
    QList<QPointer<QNetworkReply>> m_sessionReplies;
    QList<SRenewalWaiter> m_renewalWaiters;
    bool m_bRenewalQueued = false;
    CReplyShare m_replyShare;
    CSeenRecords m_seenRecords;
};

} // namespace kprestclient
