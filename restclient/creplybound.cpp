/*
 * Counts the bytes of a reply against a limit and stops the reply once it declares or brings more.
 * CReplyBound does the counting and keeps a refusal until the next start(). boundReply() hangs
 * such a count and a buffer on a network reply, to be filled by the reply's signals. Afterwards
 * passedBound() tells whether it was refused, and boundedBody() hands out the bytes.
 */
#include "creplybound.h"

#include "logsink.h"

#include <QBuffer>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace kprestclient {

namespace {

QString replyPath(const QNetworkReply* reply)
{
    return reply ? reply->url().path(QUrl::FullyEncoded) : QString();
}

} // namespace

void CReplyBound::start(qint64 limit)
{
    m_limit = limit;
    m_received = 0;
    m_bPassed = false;
}

// Without a numeric Content-Length, as in a chunked reply, known stays false and only the counting
// in admits() can refuse.
bool CReplyBound::admitsDeclared(const QNetworkReply* reply)
{
    if (m_bPassed)
        return false;
    bool known = false;
    const qint64 declared = reply ? reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known) : 0;
    if (known && declared > m_limit)
        refuse(replyPath(reply), declared, QStringLiteral("declares"));
    return !m_bPassed;
}

bool CReplyBound::admits(const QNetworkReply* reply, qint64 bytes)
{
    return m_bPassed ? false : admits(replyPath(reply), bytes);
}

bool CReplyBound::admits(const QString& source, qint64 bytes)
{
    if (m_bPassed)
        return false;
    // The limit itself is allowed: with 100 bytes, chunks of 60 and 40 pass and one byte more is
    // refused.
    m_received += bytes;
    if (m_received > m_limit)
        refuse(source, m_received, QStringLiteral("brought"));
    return !m_bPassed;
}

void CReplyBound::refuse(const QString& source, qint64 size, const QString& what)
{
    // Set before the caller aborts the reply, so handlers that run during abort() see the refusal
    // and do not count or log again.
    m_bPassed = true;
    // One arg() for all: a path's own "%3A" is no placeholder.
    Logsink::GetInstance().Log("Main", Logsink::Warning,
                               QStringLiteral("Reply of %1 refused: it %2 %3 bytes, more than the %4 bytes allowed")
                                   .arg(source, what, QString::number(size), QString::number(m_limit)));
}

} // namespace kprestclient

namespace kalvora {

namespace {

// The body of a reply read whole, with the count that bounds it; it goes with the reply.
class CBoundedBody : public QBuffer
{
public:
    CBoundedBody(QNetworkReply* reply, qint64 limit) : QBuffer(reply)
    {
        setObjectName(QStringLiteral("kalvoraBoundedBody"));
        open(QIODevice::ReadWrite);
        m_bound.start(limit);
    }

    kprestclient::CReplyBound m_bound;
};

// CBoundedBody has no Q_OBJECT, so its type matches only as a QBuffer; the object name is what
// tells it apart.
CBoundedBody* boundedBodyOf(const QNetworkReply* reply)
{
    return reply ? reply->findChild<CBoundedBody*>(QStringLiteral("kalvoraBoundedBody"), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

} // namespace

void askUncompressed(QNetworkRequest& request)
{
    // Setting this header by hand also turns off Qt's own decompression, so the bytes counted are
    // the bytes kept.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
}

// A POST ignores a size set before its headers are in, so it is set again then.
void limitReadAhead(QNetworkReply* reply)
{
    reply->setReadBufferSize(kReadAheadBytes);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [reply] { reply->setReadBufferSize(kReadAheadBytes); });
}

void boundReply(QNetworkReply* reply, qint64 limit)
{
    limitReadAhead(reply);
    auto* body = new CBoundedBody(reply, limit); // a child of the reply
    QObject::connect(reply, &QNetworkReply::metaDataChanged, body, [reply, body] {
        if (!body->m_bound.isPassed() && !body->m_bound.admitsDeclared(reply))
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, body, [reply, body] {
        if (body->m_bound.isPassed())
            return;
        // Counted before the read, so a chunk that passes the limit is not copied into the buffer.
        if (body->m_bound.admits(reply, reply->bytesAvailable()))
            body->write(reply->readAll());
        else
            reply->abort();
    });
}

bool passedBound(const QNetworkReply* reply)
{
    const CBoundedBody* body = boundedBodyOf(reply);
    return body && body->m_bound.isPassed();
}

QByteArray boundedBody(QNetworkReply* reply)
{
    CBoundedBody* body = boundedBodyOf(reply);
    if (!body)
        return reply->readAll();
    if (!body->m_bound.isPassed()) {
        // Takes what no readyRead handler has read yet; these bytes are counted too and may still
        // refuse the reply here.
        const QByteArray rest = reply->readAll();
        if (body->m_bound.admits(reply, rest.size()))
            body->write(rest);
    }
    // A refused reply gives an empty array, not a truncated body.
    return body->m_bound.isPassed() ? QByteArray() : body->data();
}

} // namespace kalvora
