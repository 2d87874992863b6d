#pragma once
// A reply read whole into memory stops at a bound: boundReply() aborts one
// that declares or brings more than `limit` bytes as it arrives, and
// passedBound() says so afterwards; boundedBody() gives what it brought. Set
// it before the event loop runs the reply. askUncompressed() keeps Qt from
// inflating a compressed body, whose size no bound sees before it is in
// memory: the server sends it as it is.
//
// Qt reads an HTTP reply ahead of its reader without limit unless the reply
// has a read buffer size, so a bound counted by the reader holds only while
// the program keeps up. limitReadAhead() sets one; every reply gets it.

#include <QBuffer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>

namespace kalvora {

// What Qt's network thread may hold of a reply its reader has not taken.
constexpr qint64 kReadAheadBytes = 1024 * 1024;

inline void askUncompressed(QNetworkRequest& request)
{
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
}

// The reader must take what arrives (readyRead): a reply whose buffer stays
// full stops. A POST ignores a size set before its headers are in, so it is
// set again then.
inline void limitReadAhead(QNetworkReply* reply)
{
    reply->setReadBufferSize(kReadAheadBytes);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [reply] { reply->setReadBufferSize(kReadAheadBytes); });
}

inline void boundReply(QNetworkReply* reply, qint64 limit)
{
    limitReadAhead(reply);
    auto* body = new QBuffer(reply); // goes with the reply
    body->setObjectName(QStringLiteral("kalvoraBoundedBody"));
    body->open(QIODevice::ReadWrite);
    const auto refuse = [reply] {
        if (reply->property("kalvoraPassedBound").toBool())
            return;
        reply->setProperty("kalvoraPassedBound", true);
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, refuse] {
        bool known = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > limit)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, limit, refuse] {
        if (reply->property("kalvoraPassedBound").toBool())
            return;
        if (body->size() + reply->bytesAvailable() > limit)
            refuse();
        else
            body->write(reply->readAll());
    });
}

inline bool passedBound(const QNetworkReply* reply)
{
    return reply && reply->property("kalvoraPassedBound").toBool();
}

// The body of a reply bounded by boundReply(), once it finished.
inline QByteArray boundedBody(QNetworkReply* reply)
{
    auto* body = reply->findChild<QBuffer*>(QStringLiteral("kalvoraBoundedBody"), Qt::FindDirectChildrenOnly);
    if (!body)
        return reply->readAll();
    if (!passedBound(reply))
        body->write(reply->readAll());
    return body->data();
}

} // namespace kalvora
