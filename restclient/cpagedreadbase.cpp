/*
 * Turns several page requests into one read with one finish. parseReply() reports each page
 * through takePage(); holdsFinish() then lets the finish through, or holds it and schedules the
 * next page. m_pagesRead counts the full pages already behind, and endPaging() resets the state so
 * that the request can run again.
 */
#include "cpagedreadbase.h"

#include "logsink.h"

#include <QTimer>

namespace kpquellarclient {

bool CPagedReadBase::takePage(int entries, const QString& firstKey)
{
    m_pageEntries = entries;
    if (m_pagesRead == 0) {
        m_firstKey = firstKey;
        return true;
    }
    m_repeated = entries > 0 && firstKey == m_firstKey;
    if (m_repeated)
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("%1: page %2 repeats the first page; no more pages are asked for")
                                       .arg(m_url.path())
                                       .arg(pageNum));
    return !m_repeated;
}

// With pageNum 0 and numItems 50, replies of 50, 50 and 20 entries answer pages 0, 1 and 2; the
// third is short, so paging ends and pageNum returns to 0.
bool CPagedReadBase::holdsFinish(int networkError)
{
    const bool full = networkError == QNetworkReply::NoError && getErrorCode() == 0 && numItems > 0
                      && m_pageEntries >= numItems && !m_repeated;
    if (!full) {
        endPaging();
        return false;
    }
    // A full 1000th page fails even if the list ends exactly there, because only a further page
    // could show that.
    if (m_pagesRead + 1 >= kMostPages) {
        // Past the bound the list is not known whole: the read fails.
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("%1: the list runs past %2 pages of %3; it is not read")
                                       .arg(m_url.path())
                                       .arg(kMostPages)
                                       .arg(numItems));
        endPaging();
        QTimer::singleShot(0, this, [this] { finishHeld(QNetworkReply::UnknownContentError); });
        return true;
    }
    ++m_pagesRead;
    ++pageNum;
    // Zeroed so that a page whose parse stops before takePage() counts as short and ends the read.
    m_pageEntries = 0;
    buildRequest();
    // The next page goes once this finish is held.
    QTimer::singleShot(0, this, [this] {
        if (!sendHeld())
            endPaging();
    });
    return true;
}

void CPagedReadBase::endPaging()
{
    pageNum -= m_pagesRead;
    m_pagesRead = 0;
    m_pageEntries = 0;
    m_repeated = false;
    m_firstKey.clear();
}

} // namespace kpquellarclient
