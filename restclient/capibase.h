#pragma once
// Base of every request to the web server: one object per call, sent
// asynchronously through the shared HTTP client; the outcome arrives by signals.
//
// A request class sets its inputs, implements buildRequest() (setUrlPath and,
// with a body, setBodyType plus setRequestJson or setMultiPart) and
// parseReply() (reads m_replyJson into its outputs), and is sent with send().

#include "arestapi.h"
#include "creadresult.h"
#include "creplybound.h"
#include "ihttpclient.h"

#include <QJsonDocument>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVector>

class QBuffer;
class QHttpMultiPart;
class QIODevice;
class QTimer;

namespace kpquellarclient {

class CRefusalWatch;

class CApiBase : public QObject, public kprestclient::ARestApi
{
    Q_OBJECT
    Q_INTERFACES(kprestclient::ARestApi)
    friend class CRefusalWatch;

public:
    enum EMethod : int { eGet = 0, ePost = 1, ePut = 2, ePatch = 3, eDelete = 4 };
    enum EBodyType { eJsonBody = 0, eMultiPartBody = 1 };
    // send() result when the request cannot go out.
    static constexpr int kNotSent = -1021;

    CApiBase(kprestclient::IHttpClient* client, EMethod method);
    ~CApiBase() override;

    // 0 when a reply is on its way, -1021 when the request cannot be sent.
    int send();

    void setUrlPath(const QString& path);
    void setBodyType(int bodyType);
    void setRequestJson(const QJsonDocument& document);
    void setMultiPart(QHttpMultiPart* multiPart);
    // Reply body goes to the caller's device (not owned); only before the first send.
    // A reply may bring CReplyBound::kJsonReplyBytes, into such a device the
    // download bound; one past its bound fails (see getNetworkError()).
    bool setOutputDevice(QIODevice* device);
    // The most a reply into the caller's device may bring (a bound that fits
    // the kind of file); default CReplyBound::kDownloadBytes.
    void setDownloadBound(qint64 bytes) { m_downloadBound = bytes; }

    // A GET sent on the client's side connections: a read that others are not
    // waiting for, sent beside those they are (IHttpClient::getAside).
    void setAside(bool aside) { m_bAside = aside; }

    // The request's own limit for the whole exchange; default kalvora::CWaits::request().
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    int getTimeout() const { return m_timeout; }

    // QNetworkReply::UnknownContentError for a reply refused as too large.
    int getNetworkError() const;
    int getErrorCode() const;
    bool isPending() const { return m_reply != nullptr || m_bAwaitingToken || m_bAwaitingShare || m_bHeld; }

    // What the finished read gave: found or the server's "none" as the
    // request's parse said (a parse that says neither could not read it),
    // "none" also for the server's not-found answer (isServersNotFound())
    // where the request takes that as its "none"; could not be read after a
    // failure, a time-out or a refused reply, while the request is on its
    // way, and for a "none" of a record this session found at the same path
    // (its client's CSeenRecords).
    kprestclient::CReadState readState() const;
    // The finished exchange was the imaging server's own not-found answer:
    // HTTP 404 with its JSON error report, an "application/json" object
    // with its "errorCode" number. A 404 without it (no body, an HTML page,
    // another content type, JSON without an error code) is a reply that
    // cannot be read, as a web server in front of the imaging server sends.
    bool isServersNotFound() const;
    // The finished exchange was the imaging server's own refusal, one every
    // later try of the same request gets as well: a 4xx answer other than
    // 401 (a session to renew), 404 (its "none"), 408 and 429 (a later try
    // may pass), with its JSON error report as isServersNotFound() asks.
    // A refusal without it (a proxy's page) may pass another time.
    bool isServersRefusal() const;
    // That refusal's words, its report's "errorMessage"; empty without.
    QString serversRefusalWords() const;

    // Every byte but A-Z a-z 0-9 - . _ ~ of the UTF-8 text as %XX.
    static QString encodeValue(const QString& value);

signals:
    // True when the exchange had no network error and the reply's "errorCode" is 0.
    void signalFinished(bool bNoError);
    void signalTimeout();
    void signalError(QNetworkReply::NetworkError networkError);
    void signalProgress(qint64 bytesTransferred, qint64 bytesTotal);

protected:
    virtual void buildRequest() = 0;
    virtual void parseReply() = 0;
    // A list reply with more than `most` entries, more than the server ever
    // sends, is refused as the server's own refusal would be, and logged: the
    // request fails. True when refused.
    bool refuseLongList(int entries, int most, const QString& what);
    // A list field that is there but no list of objects (a text, a number,
    // lists inside the list) is refused the same way: told as a failure, not
    // shown as an empty list. Absent or null reads as empty. True when refused.
    bool refuseMalformedList(const QJsonValue& list, const QString& what);
    // A reply a read cannot read (`read` false: the list it must hold is
    // missing, null or of other types) is refused the same way, never taken
    // for an empty list; a reply with an error code of its own stays as it
    // came. True when refused.
    bool refuseUnreadable(bool read, const QString& what);
    // A list the reply must hold (a lookup's, a patient's): refused as above
    // when it is not there or is no list of records; otherwise the read found
    // it. True when refused.
    bool refuseUnlessList(const QJsonValue& list, const QString& what);
    // Said by parseReply(): what the reply held. Until a parse says so, a
    // reply reads as could not be read.
    void setReadState(kprestclient::ERead state) { m_parsedRead = state; }
    // The server's own not-found answer (isServersNotFound()) is its "none"
    // for this read.
    void setNoneOnNotFound(bool none) { m_bNoneOnNotFound = none; }
    // A GET whose answer requests of the same URL share while the client's
    // reply share is open.
    void setShareable(bool shareable) { m_bShareable = shareable; }

    // A request that settles for itself what a send left open (a create whose
    // answer was lost) holds its send or its finish back: true when it does;
    // it then goes on with sendHeld() and ends with finishHeld().
    virtual bool holdsSend() { return false; }
    virtual bool holdsFinish(int networkError);
    // Sends the request as built after holdsSend(); false when it cannot go.
    bool sendHeld();
    // The finish held back: the outcome `networkError` and, with a JSON
    // `reply`, that reply in place of what came.
    void finishHeld(int networkError, const QJsonDocument& reply = QJsonDocument());
    // The HTTP status of the last answer; 0 when none came.
    int httpStatus() const { return m_httpStatus; }

    kprestclient::IHttpClient* m_client = nullptr;
    QJsonDocument m_requestJson;
    int m_bodyType = eJsonBody;
    QJsonDocument m_replyJson;
    QPointer<QHttpMultiPart> m_multiPart;
    bool m_parseJson = true;
    QVector<int> m_allowedErrors;
    EMethod m_method = eGet;
    QUrl m_url;

private:
    // A create's lookup asks the server itself, never a shared answer.
    friend class CCreateBase;
    // Sends the request as built; false when nothing went out.
    bool startReply();
    void onReadyRead();
    void onReplyHeaders();
    // Aborts a reply past its bound.
    void refuseReply();
    // The reply's body as m_replyJson; one that is there but no JSON is refused.
    void readReplyJson(const QByteArray& body);
    // Logs the refusal and answers for the server: errorCode -1 with `message`.
    void refuseReplyAs(const QString& reason, const QString& message);
    void onReplyError(QNetworkReply::NetworkError error);
    void onReplyFinished();
    // A refused bearer token: one new token, one more try.
    bool mayRetry(QNetworkReply* reply) const;
    bool retriesWithNewToken(QNetworkReply* reply) const;
    // The reply's status is 404.
    static bool notFound(const QNetworkReply* reply);
    // A body of the imaging server's JSON error report, of that content type.
    static bool isServersReport(const QByteArray& type, const QByteArray& body);
    // What the reply said by the rules of readState(), before what the
    // session saw: a create's lookup (CCreateBase) settles by this.
    kprestclient::ERead replyRead() const;
    // A read found notes its record as seen (CSeenRecords), a delete forgets it.
    void noteSeen(bool success);
    // This read's record was found earlier in the session.
    bool seenBefore() const;
    // The multipart body made again for the second try; false when it cannot be.
    bool rebuildMultiPart();
    // What a refusal that was not tried again wrote, to the caller's device.
    void releaseHeldReply();
    void onTokenRenewed(bool renewed);
    void finish(int error);
    void onTimeout();
    void releaseMultiPart();
    void drainReply();
    // True when the answer comes from the client's reply share.
    bool joinsShare();
    void takeSharedReply(const QByteArray& body);
    // Passes this sender's outcome to the share and to those waiting for it.
    void releaseShare(bool success);

    QIODevice* m_outputDevice = nullptr;
    bool m_ownsOutput = true;
    QIODevice* m_callerOutputDevice = nullptr;
    QByteArray m_heldReply;
    kprestclient::CReplyBound m_replyBound;
    qint64 m_downloadBound = kprestclient::CReplyBound::kDownloadBytes;
    // Replies belong to the client's network manager and may go before the request.
    QPointer<QNetworkReply> m_reply;
    QTimer* m_timer = nullptr;
    int m_timeout = -1;
    int m_lastNetworkError = QNetworkReply::UnknownNetworkError;
    int m_httpStatus = 0;
    // Of a 404: its body, held here (never in the caller's device); of
    // another 4xx answer a copy of its body; the content type of either.
    QByteArray m_notFoundBody;
    QByteArray m_refusalBody;
    QByteArray m_reportType;
    bool m_bHeld = false;
    bool m_bNoneOnNotFound = false;
    kprestclient::ERead m_parsedRead = kprestclient::ERead::eUnreadable;
    bool m_bRetried = false;
    bool m_bAwaitingToken = false;
    bool m_bShareable = false;
    bool m_bAside = false;
    bool m_bAwaitingShare = false;
    // Set while this request is the one on its way for the share.
    QString m_shareKey;
    QList<QPointer<CApiBase>> m_shareWaiters;
};

// What the last request finished on this thread while a watch is open
// said. A watch opened inside another takes the requests made while it is
// open; the outer one then holds no refusal (a send inside a send is judged
// by its own). The outbox judges a send whose sender names no refusal by
// the answer to the last request it made.
class CRefusalWatch
{
public:
    CRefusalWatch();
    ~CRefusalWatch();
    CRefusalWatch(const CRefusalWatch&) = delete;
    CRefusalWatch& operator=(const CRefusalWatch&) = delete;
    // The last one was the server's refusal for good (isServersRefusal()),
    // but for 403: a right refused waits, another user may hold it.
    bool lastRefused() const { return m_refused; }
    // Its words (serversRefusalWords()).
    QString lastWords() const { return m_words; }
    // Called by every request as it finishes.
    static void noteFinished(const CApiBase& request);

private:
    CRefusalWatch* m_outer = nullptr;
    bool m_seen = false;
    bool m_refused = false;
    QString m_words;
};

} // namespace kpquellarclient
