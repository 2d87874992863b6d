#include "creplyshare.h"

#include <QRegularExpression>
#include <QStringList>

#include <iterator>

namespace kprestclient {

void CReplyShare::close()
{
    if (m_nHolds > 0 && m_bOpen) {
        m_bCloseHeld = true;
        return;
    }
    m_bOpen = false;
    m_bCloseHeld = false;
    dropAll();
}

CReplyShare::CHold::CHold(CReplyShare* share)
    : m_pShare(share)
{
    if (m_pShare)
        ++m_pShare->m_nHolds;
}

CReplyShare::CHold::~CHold()
{
    if (!m_pShare || --m_pShare->m_nHolds > 0 || !m_pShare->m_bCloseHeld)
        return;
    m_pShare->close();
}

bool CReplyShare::kept(const QString& key, QByteArray* body) const
{
    const auto at = m_bodies.constFind(key);
    if (at == m_bodies.constEnd())
        return false;
    *body = at.value();
    return true;
}

QObject* CReplyShare::sender(const QString& key) const { return m_senders.value(key).data(); }

void CReplyShare::setSender(const QString& key, QObject* request) { m_senders.insert(key, request); }

void CReplyShare::release(const QString& key, const QObject* request, const QByteArray* body)
{
    const auto at = m_senders.find(key);
    if (at == m_senders.end() || at.value() != request)
        return;
    m_senders.erase(at);
    if (m_bOpen && body)
        m_bodies.insert(key, *body);
}

QString CReplyShare::resourceOf(const QString& path)
{
    QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts).mid(0, 4);
    if (!segments.isEmpty()) {
        static const QRegularExpression revision(QStringLiteral("[rp][0-9]+$"));
        segments.last().remove(revision);
    }
    return segments.join(QLatin1Char('/'));
}

void CReplyShare::dropFor(const QUrl& url)
{
    const QString resource = resourceOf(url.path());
    const auto same = [&resource](const QString& key) { return resourceOf(QUrl(key).path()) == resource; };
    for (auto at = m_bodies.begin(); at != m_bodies.end();)
        at = same(at.key()) ? m_bodies.erase(at) : std::next(at);
    for (auto at = m_senders.begin(); at != m_senders.end();)
        at = same(at.key()) ? m_senders.erase(at) : std::next(at);
}

void CReplyShare::dropAll()
{
    m_bodies.clear();
    m_senders.clear();
}

} // namespace kprestclient
