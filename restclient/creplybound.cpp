#include "creplybound.h"

#include "logsink.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace kprestclient {

void CReplyBound::start(qint64 limit)
{
    m_limit = limit;
    m_received = 0;
    m_bPassed = false;
}

bool CReplyBound::admitsDeclared(const QNetworkReply* reply)
{
    if (m_bPassed)
        return false;
    bool known = false;
    const qint64 declared = reply ? reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known) : 0;
    if (known && declared > m_limit)
        refuse(reply, declared, QStringLiteral("declares"));
    return !m_bPassed;
}

bool CReplyBound::admits(const QNetworkReply* reply, qint64 bytes)
{
    if (m_bPassed)
        return false;
    m_received += bytes;
    if (m_received > m_limit)
        refuse(reply, m_received, QStringLiteral("brought"));
    return !m_bPassed;
}

void CReplyBound::refuse(const QNetworkReply* reply, qint64 size, const QString& what)
{
    m_bPassed = true;
    // One arg() for all: a path's own "%3A" is no placeholder.
    const QString path = reply ? reply->url().path(QUrl::FullyEncoded) : QString();
    Logsink::GetInstance().Log("Main", Logsink::Warning,
                               QStringLiteral("Reply of %1 refused: it %2 %3 bytes, more than the %4 bytes allowed")
                                   .arg(path, what, QString::number(size), QString::number(m_limit)));
}

} // namespace kprestclient
