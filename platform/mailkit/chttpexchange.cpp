#include "chttpexchange.h"

#include "creplybound.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <zlib.h>

namespace mailkit {

SHttpResult CHttpExchange::run(const QByteArray& verb, const QUrl& url, const Headers& headers,
                               const QByteArray& body, int timeoutMs)
{
    SHttpResult result;
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || url.host().isEmpty()) {
        result.errorText = QStringLiteral("Invalid URL: %1").arg(url.toDisplayString(QUrl::RemoveUserInfo));
        return result;
    }
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& header : headers)
        request.setRawHeader(header.first, header.second);
    kalvora::askUncompressed(request);

    QBuffer data;
    data.setData(body);
    data.open(QIODevice::ReadOnly);
    // The manager owns the reply; it goes with the manager at the end.
    QNetworkReply* reply = network.sendCustomRequest(request, verb, body.isEmpty() ? nullptr : &data);
    // Token and upload answers are small.
    constexpr qint64 kAnswerBytes = qint64(4) * 1024 * 1024;
    kalvora::boundReply(reply, kAnswerBytes);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    if (!reply->isFinished()) {
        reply->abort();
        result.errorText = QStringLiteral("No answer from %1 within %2 ms.").arg(url.host(), QString::number(timeoutMs));
        return result;
    }
    if (kalvora::passedBound(reply)) {
        result.errorText = QStringLiteral("The answer of %1 is larger than %2 bytes: refused.").arg(url.host(), QString::number(kAnswerBytes));
        return result;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        result.replied = true;
        result.status = status.toInt();
    }
    result.body = kalvora::boundedBody(reply);
    if (reply->error() != QNetworkReply::NoError && !result.replied)
        result.errorText = reply->errorString();
    return result;
}

QByteArray CHttpExchange::formBody(const QList<QPair<QString, QString>>& fields)
{
    QByteArray out;
    for (const auto& field : fields) {
        if (!out.isEmpty())
            out.append('&');
        out.append(QUrl::toPercentEncoding(field.first)).append('=').append(QUrl::toPercentEncoding(field.second));
    }
    return out;
}

QByteArray CHttpExchange::gzip(const QByteArray& data)
{
    z_stream stream {};
    // 15 window bits plus 16: a gzip header and trailer instead of zlib's.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    const int written = int(stream.total_out);
    deflateEnd(&stream);
    if (rc != Z_STREAM_END)
        return {};
    out.resize(written);
    return out;
}

} // namespace mailkit
