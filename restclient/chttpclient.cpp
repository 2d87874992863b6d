#include "chttpclient.h"

#include "creplybound.h"
#include "csentoncebody.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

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

void CHttpClient::endSession()
{
    clearBearerToken();
    const QList<QPointer<QNetworkReply>> underWay = std::exchange(m_sessionReplies, {});
    for (const QPointer<QNetworkReply>& reply : underWay) {
        if (reply && reply->isRunning())
            reply->abort();
    }
}

void CHttpClient::setTokenRenewer(QObject* owner, FRenewer renewer)
{
    m_renewerOwner = owner;
    m_renewer = std::move(renewer);
}

void CHttpClient::clearTokenRenewer(QObject* owner)
{
    if (m_renewerOwner != owner)
        return;
    m_renewerOwner.clear();
    m_renewer = nullptr;
}

QByteArray CHttpClient::authorization() const
{
    return m_headers.value(QStringLiteral("Authorization")).toUtf8();
}

void CHttpClient::renewRejectedToken(const QByteArray& rejected, QObject* context, std::function<void(bool)> done)
{
    m_renewalWaiters.append({rejected, QPointer<QObject>(context), std::move(done)});
    if (m_bRenewalQueued)
        return;
    m_bRenewalQueued = true;
    QTimer::singleShot(0, this, &CHttpClient::runRenewal);
}

void CHttpClient::runRenewal()
{
    // Requests refused while the renewer runs join the same renewal.
    const QByteArray before = authorization();
    bool stale = false;
    for (const SRenewalWaiter& waiter : qAsConst(m_renewalWaiters))
        stale = stale || waiter.rejected == before;
    if (!stale || !m_renewerOwner || !m_renewer) {
        endRenewal();
        return;
    }
    const FRenewer renewer = m_renewer;
    renewer([self = QPointer<CHttpClient>(this)](int) {
        if (self)
            self->endRenewal();
    });
}

void CHttpClient::endRenewal()
{
    if (!m_bRenewalQueued)
        return;
    m_bRenewalQueued = false;
    const QByteArray now = authorization();
    const QList<SRenewalWaiter> waiters = std::exchange(m_renewalWaiters, {});
    for (const SRenewalWaiter& waiter : waiters) {
        if (waiter.context)
            waiter.done(!now.isEmpty() && now != waiter.rejected);
    }
}

void CHttpClient::applyHeaders(QNetworkRequest& request) const
{
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    // Replies are counted against their bound as they arrive, not inflated first.
    kalvora::askUncompressed(request);
}

void CHttpClient::applyContentType(QNetworkRequest& request) const
{
    request.setRawHeader(kContentType, m_contentType);
}

QNetworkReply* CHttpClient::started(QNetworkReply* reply)
{
    if (!reply)
        return reply;
    if (!authorization().isEmpty()) {
        m_sessionReplies.append(reply);
        connect(reply, &QNetworkReply::finished, this, [this, reply] { m_sessionReplies.removeAll(reply); });
    }
    // Requests drain their reply as it arrives; what waits for them stays small.
    kalvora::limitReadAhead(reply);
    emit signalReplyStarted(reply);
    return reply;
}

QNetworkReply* CHttpClient::get(const QUrl& url)
{
    QNetworkRequest request(url);
    applyHeaders(request);
    return started(m_networkAccessManager->get(request));
}

QNetworkReply* CHttpClient::getAside(const QUrl& url)
{
    if (!m_asideNetworkAccessManager)
        m_asideNetworkAccessManager = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    applyHeaders(request);
    return started(m_asideNetworkAccessManager->get(request));
}

QNetworkReply* CHttpClient::postMultiPart(const QUrl& url, QHttpMultiPart* body)
{
    m_replyShare.dropFor(url); // what was kept of it may change
    QNetworkRequest request(url);
    applyContentType(request);
    applyHeaders(request);
    return started(m_networkAccessManager->post(request, body));
}

QNetworkReply* CHttpClient::post(const QUrl& url, const QByteArray& body)
{
    m_replyShare.dropFor(url); // what was kept of it may change
    QNetworkRequest request(url);
    applyContentType(request);
    applyHeaders(request);
    // A POST may create something: Qt does not send it a second time.
    auto* once = new CSentOnceBody(body, nullptr);
    return started(withBody(m_networkAccessManager->post(request, once), once));
}

QNetworkReply* CHttpClient::withBody(QNetworkReply* reply, QIODevice* body)
{
    // The body lives as long as the reply that reads it.
    if (reply)
        body->setParent(reply);
    else
        delete body;
    return reply;
}

QNetworkReply* CHttpClient::put(const QUrl& url, const QByteArray& body)
{
    m_replyShare.dropFor(url); // what was kept of it may change
    QNetworkRequest request(url);
    applyContentType(request);
    applyHeaders(request);
    return started(m_networkAccessManager->put(request, body));
}

QNetworkReply* CHttpClient::patch(const QUrl& url, const QByteArray& body)
{
    m_replyShare.dropFor(url); // what was kept of it may change
    QNetworkRequest request(url);
    applyContentType(request);
    applyHeaders(request);
    auto* once = new CSentOnceBody(body, nullptr);
    return started(withBody(m_networkAccessManager->sendCustomRequest(request, QByteArrayLiteral("PATCH"), once), once));
}

QNetworkReply* CHttpClient::deleteResource(const QUrl& url, const QByteArray& body)
{
    m_replyShare.dropFor(url); // what was kept of it may change
    QNetworkRequest request(url);
    applyHeaders(request);
    if (body.isEmpty())
        return started(m_networkAccessManager->deleteResource(request));
    applyContentType(request);
    return started(m_networkAccessManager->sendCustomRequest(request, QByteArrayLiteral("DELETE"), body));
}

} // namespace kprestclient
