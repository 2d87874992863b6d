#pragma once
// A reply read whole into memory stops at a bound: boundReply() aborts one
// that declares or brings more than `limit` bytes as it arrives, and
// passedBound() says so afterwards. Set it before the event loop runs the
// reply. askUncompressed() keeps Qt from inflating a compressed body, whose
// size no bound sees before it is in memory: the server sends it as it is.

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>

namespace kalvora {

inline void askUncompressed(QNetworkRequest& request)
{
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
}

inline void boundReply(QNetworkReply* reply, qint64 limit)
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit](qint64 received, qint64 total) {
        if (received <= limit && total <= limit)
            return;
        if (reply->property("kalvoraPassedBound").toBool())
            return;
        reply->setProperty("kalvoraPassedBound", true);
        reply->abort();
    });
}

inline bool passedBound(const QNetworkReply* reply)
{
    return reply && reply->property("kalvoraPassedBound").toBool();
}

} // namespace kalvora
