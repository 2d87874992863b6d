#pragma once
// Base of every request to the cloud tracing service: one object per call,
// sent once through an HTTP client whose base URL is the service's; the
// outcome arrives by signals. Unlike the web server's request base, the reply
// is read only when the exchange had no network error at all, and each
// request reads its own "errorCode".

#include "arestapi.h"
#include "creplybound.h"
#include "ihttpclient.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QBuffer;
class QHttpMultiPart;
class QTimer;

namespace kpnimbrelwebclient {

class CApiBase : public QObject, public kprestclient::ARestApi
{
    Q_OBJECT
    Q_INTERFACES(kprestclient::ARestApi)
public:
    enum EMethod : int { eGet = 0, ePost = 1, ePut = 2, ePatch = 3, eDelete = 4 };
    enum EBodyType { eJsonBody = 0, eMultiPartBody = 1 };
    static constexpr int kNotSent = -1021;

    CApiBase(kprestclient::IHttpClient* client, EMethod method);
    // Deletes the buffer and the timer; a pending reply is not aborted.
    ~CApiBase() override;

    // 0 when the request is on its way, -1021 otherwise (also on a second send).
    int send();

    void setUrlPath(const QString& path);
    void setBodyType(int bodyType);
    void setRequestJson(const QJsonDocument& document);
    // The request's own limit; default kalvora::CWaits::request().
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    int getTimeout() const { return m_timeout; }

    // The reply's network error; 99 without a reply, 299 (unknown content)
    // for a reply refused as larger than CReplyBound's JSON bound.
    int getNetworkError() const;

signals:
    void signalFinished(bool bNoError);
    void signalTimeout();
    void signalError(QNetworkReply::NetworkError networkError);
    void signalProgress(qlonglong bytesTransferred, qlonglong bytesTotal);

protected:
    virtual void makeRequest() = 0;
    virtual void parseReply() = 0;

    kprestclient::IHttpClient* m_client = nullptr;
    QJsonDocument m_requestJson;
    int m_bodyType = eJsonBody;
    QJsonDocument m_replyJson;
    QHttpMultiPart* m_multiPart = nullptr;
    bool m_parseReply = true;
    EMethod m_method = ePost;
    QUrl m_url;

private:
    void onReplyFinished();
    void onTimeout();
    // Takes what arrived into the buffer, or aborts a reply past its bound.
    void takeArrived();

    QBuffer* m_buffer = nullptr;
    kprestclient::CReplyBound m_replyBound;
    // The pending reply (the client's network manager owns it); a request
    // object is sent once.
    QPointer<QNetworkReply> m_reply;
    bool m_sent = false;
    int m_lastError = QNetworkReply::UnknownNetworkError;
    QTimer* m_timer = nullptr;
    int m_timeout = -1;
};

} // namespace kpnimbrelwebclient
