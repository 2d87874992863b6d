#pragma once
// How much of a peer's answer is read. A reply the request keeps in memory (a
// JSON object or list) has one bound, a download into the caller's device one
// that fits the kind of file; a reply that declares more, or brings more, is
// refused: the reader stops it and the log says which reply and why. Every
// reader counts with CReplyBound: the request classes, the replies read whole
// below (boundReply) and the web agent's socket.
//
// Qt reads an HTTP reply ahead of its reader without limit unless the reply
// has a read buffer size, so a bound counted by the reader holds only while
// the program keeps up. limitReadAhead() sets one; every reply gets it.

#include <QString>
#include <QtGlobal>

#include "xmlnesting.h"

class QNetworkReply;
class QNetworkRequest;

namespace kprestclient {

class CReplyBound
{
public:
    // A page of 10,000 patients is about 1.5 MB; parsed, a JSON reply takes
    // some ten times its size.
    static constexpr qint64 kJsonReplyBytes = qint64(32) * 1024 * 1024;
    // Downloads go to files, not memory, but their readers take the file
    // whole: a tag, thumbnail, chart, setting file, layout or template is
    // kilobytes, megabytes at most, and its reader takes no more.
    static constexpr qint64 kDocumentBytes = kalvora::kMaxXmlDocumentBytes;
    // One picture: as much as the decoders take (1 GiB decoded), and its header.
    static constexpr qint64 kImageBytes = qint64(1088) * 1024 * 1024;
    // Packages of several files, 3D models, consultation contents: the bound
    // keeps a reply that never ends from filling the disk.
    static constexpr qint64 kDownloadBytes = qint64(4) * 1024 * 1024 * 1024;

    // A fresh count for a reply, with `limit` bytes allowed.
    void start(qint64 limit);
    // Lowers the bound (a body held in memory after all).
    void tighten(qint64 limit) { m_limit = qMin(m_limit, limit); }
    qint64 limit() const { return m_limit; }

    // False, logged once, when the reply's Content-Length passes the bound.
    bool admitsDeclared(const QNetworkReply* reply);
    // Counts `bytes` more; false, logged once, when the total passes the bound.
    bool admits(const QNetworkReply* reply, qint64 bytes);
    // The same for what is not an HTTP reply, named in the log by `source`.
    bool admits(const QString& source, qint64 bytes);
    // True once a reply was refused.
    bool isPassed() const { return m_bPassed; }

private:
    void refuse(const QString& source, qint64 size, const QString& what);

    qint64 m_limit = kJsonReplyBytes;
    qint64 m_received = 0;
    bool m_bPassed = false;
};

} // namespace kprestclient

namespace kalvora {

// What Qt's network thread may hold of a reply its reader has not taken.
constexpr qint64 kReadAheadBytes = 1024 * 1024;

// Keeps Qt from inflating a compressed body, whose size no bound sees before
// it is in memory: the server sends it as it is.
void askUncompressed(QNetworkRequest& request);

// The reader must take what arrives (readyRead): a reply whose buffer stays
// full stops.
void limitReadAhead(QNetworkReply* reply);

// A reply read whole into memory stops at `limit`: boundReply() aborts one
// that declares or brings more as it arrives (logged by its CReplyBound), and
// passedBound() says so afterwards; boundedBody() gives what it brought. Set
// it before the event loop runs the reply.
void boundReply(QNetworkReply* reply, qint64 limit);
bool passedBound(const QNetworkReply* reply);
QByteArray boundedBody(QNetworkReply* reply);

} // namespace kalvora
