#pragma once
// How much of a server reply is read. A reply the request keeps in memory (a
// JSON object or list) has one bound, a download into the caller's device one
// that fits the kind of file; a reply that declares more, or brings more, is
// refused: the request aborts it and the log says which reply and why.

#include <QString>
#include <QtGlobal>

#include "xmlnesting.h"

class QNetworkReply;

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
    // True once a reply was refused.
    bool isPassed() const { return m_bPassed; }

private:
    void refuse(const QNetworkReply* reply, qint64 size, const QString& what);

    qint64 m_limit = kJsonReplyBytes;
    qint64 m_received = 0;
    bool m_bPassed = false;
};

} // namespace kprestclient
