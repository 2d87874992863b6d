#pragma once
// One blocking HTTP exchange on the calling thread: the request goes out
// through a QNetworkAccessManager made for it, and a local event loop waits
// for the answer or the time-out. Redirects are not followed. Also gzip for
// request bodies and form encoding.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace mailkit {

struct SHttpResult
{
    bool replied = false; // an HTTP status came back
    int status = -1;
    QByteArray body;
    QString errorText;    // empty when the exchange itself went well
};

class CHttpExchange
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    static SHttpResult run(const QByteArray& verb, const QUrl& url, const Headers& headers,
                           const QByteArray& body, int timeoutMs);

    // application/x-www-form-urlencoded, every name and value percent-encoded.
    static QByteArray formBody(const QList<QPair<QString, QString>>& fields);
    // RFC 1952 gzip member of `data`; empty on failure.
    static QByteArray gzip(const QByteArray& data);
};

} // namespace mailkit
