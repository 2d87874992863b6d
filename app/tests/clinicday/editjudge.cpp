// One edit judged by what it stored.

#include "editjudge.h"
#include "cuifxmessagedialog.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

namespace clinicday {

CEditMessages::CEditMessages()
{
    // A timer still fires inside a modal box's own event loop, so a box can be answered while the
    // code that opened it waits for the answer.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget());
        // Any other modal window is left alone; CEditJudge::findings reports one that stays open.
        // A box already answered is skipped while its queued click is under way. Both members are
        // QPointers, so a new box at a deleted one's address is not taken for the old one.
        if (!box || !box->isVisible() || box == m_last)
            return;
        // Seen twice first: a box a row's own driver expects (it looks every
        // 10 ms) is that driver's.
        if (box != m_seen) {
            m_seen = box;
            return;
        }
        m_last = box;
        const QString text = box->textLabel()->text();
        told << text;
        QStringList preferred;
        int matched = -1;
        // The first expected question that matches is used and then taken off the list. A question
        // asked twice therefore needs two entries, and what is left at the end was never asked.
        for (int i = 0; i < expected.size() && matched < 0; ++i)
            if (QRegularExpression(expected.at(i).question).match(text).hasMatch())
                matched = i;
        const QString wanted = matched >= 0 ? expected.takeAt(matched).button : QString();
        if (matched >= 0)
            preferred << wanted;
        // After the expected button come the refusals, and OK last, so that an unexpected question
        // is declined wherever the box allows it.
        preferred << QStringLiteral("No") << QStringLiteral("Cancel") << QStringLiteral("Close") << QStringLiteral("OK");
        // The answers form the outer loop, so their order decides and not the order of the buttons
        // in the box.
        for (const QString& answer : qAsConst(preferred))
            for (QPushButton* button : box->findChildren<QPushButton*>())
                if (button->isVisible() && button->text().remove(QLatin1Char('&')) == answer) {
                    if (matched < 0)
                        unexpected << QStringLiteral("asked \"%1\", answered %2").arg(text, answer);
                    else if (answer != wanted)
                        unexpected << QStringLiteral("asked \"%1\" without %2, answered %3").arg(text, wanted, answer);
                    // Queued, so that the click and whatever it sets off run after this handler
                    // has returned.
                    QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                    return;
                }
        // No visible button bears a known text, so the box is closed in order not to block the
        // edit.
        unexpected << QStringLiteral("asked \"%1\", closed").arg(text);
        box->reject();
    });
    // At one look every 20 ms, a box is answered at the second look that finds it.
    m_timer.start(20);
}

QString CEditJudge::begin(const QList<SEditAnswer>& answers)
{
    // Notes where each log stands instead of clearing it, so everything after these positions
    // belongs to this edit. Call it before each edit: it also drops the answers and boxes of the
    // one before. The text returned is empty if the store could be read.
    QString error;
    m_before = storeSnapshot(&error);
    m_from = requestCount();
    m_faultsFrom = faultCount();
    m_confirmedAt = -1;
    m_messages.expected = answers;
    m_messages.unexpected.clear();
    m_messages.told.clear();
    return error;
}

void CEditJudge::confirming()
{
    // Requests logged from this position on came after the confirmation; storedFindings reports
    // storing requests before it.
    m_confirmedAt = requestCount();
}

void CEditJudge::waitUntilQuiet()
{
    // Quiet means two seconds in a row with no new request of any kind and no wait cursor; each
    // sign of work starts the two seconds again. Waiting this way keeps the program's events
    // running. After a minute it only warns, and the caller goes on to judge what is there.
    QElapsedTimer still;
    still.start();
    int seen = requestCount();
    const bool quiet = QTest::qWaitFor([&] {
        const int now = requestCount();
        const QCursor* cursor = QApplication::overrideCursor();
        if (now != seen || (cursor && cursor->shape() == Qt::WaitCursor)) {
            seen = now;
            still.restart();
        }
        return still.hasExpired(2000);
    }, 60000);
    if (!quiet)
        qWarning("the program was still sending after a minute");
}

QStringList CEditJudge::findings(const SEditExpected& row, const QString& failed)
{
    QStringList findings;
    if (!failed.isEmpty())
        findings << QStringLiteral("could not be done: ") + failed;
    // The program has to be quiet first, or late requests and boxes would be missed by the checks
    // below.
    waitUntilQuiet();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        findings << QStringLiteral("left open: %1").arg(QString::fromLatin1(modal->metaObject()->className()));
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }
    findings << m_messages.unexpected;
    for (const SEditAnswer& answer : qAsConst(m_messages.expected))
        findings << QStringLiteral("not asked \"%1\"").arg(answer.question);
    // Cleared so that a box that comes up later is not answered by this edit's expectations.
    m_messages.expected.clear();
    return findings << faultFindings(row) << storedFindings(row);
}

QStringList CEditJudge::faultFindings(const SEditExpected& row) const
{
    if (row.faults.isEmpty())
        return {};
    QStringList met;
    QStringList elsewhere;
    for (const QJsonObject& entry : faultsSince(m_faultsFrom)) {
        const QString request = requestText(entry);
        // A fault counts only if the request it hit matches one of the edit's own patterns. The
        // others are kept just to be named in the finding.
        const bool ours = std::any_of(row.requests.cbegin(), row.requests.cend(), [&](const QString& pattern) {
            return QRegularExpression(pattern).match(request).hasMatch();
        });
        if (ours)
            met << faultText(entry);
        else
            elsewhere << faultText(entry) + QStringLiteral(" (not one of the edit's requests)");
    }
    QStringList findings;
    for (const QString& pattern : row.faults) {
        const QRegularExpression wanted(pattern);
        if (std::none_of(met.cbegin(), met.cend(), [&](const QString& fault) { return wanted.match(fault).hasMatch(); }))
            findings << QStringLiteral("the fault did not happen: %1 (met: %2)")
                            .arg(pattern, (met + elsewhere).isEmpty() ? QStringLiteral("none")
                                                                      : (met + elsewhere).join(QStringLiteral("; ")));
    }
    return findings;
}

QStringList CEditJudge::storedFindings(const SEditExpected& row)
{
    QStringList findings;
    // Requests: nothing before the confirmation, then each expected one once.
    const int from = m_from;
    // An edit that expects no requests need not have called confirming().
    if (m_confirmedAt < 0 && !row.requests.isEmpty())
        findings << QStringLiteral("the edit never reached its confirmation");
    // The patients the edit opened: their recently-viewed marks are the user's own.
    QStringList opened;
    // Takes the chart number from the path of a GET, up to the next slash or the query:
    // "/chartno/123?x=1" gives 123.
    static const QRegularExpression chartNo(QStringLiteral("/chartno/([^/?]+)"));
    for (const QJsonObject& entry : requestsSince(from))
        if (entry.value(QStringLiteral("method")).toString() == QLatin1String("GET"))
            if (const QRegularExpressionMatch match = chartNo.match(entry.value(QStringLiteral("path")).toString()); match.hasMatch())
                opened << match.captured(1);
    QStringList sent = storingRequests(from, opened);
    // Both lists come from the same log in the same order, so the later one is the tail of `sent`.
    // With 5 storing requests since the start and 3 since the confirmation, the first 2 came too
    // early.
    if (m_confirmedAt > from)
        for (const QString& request : sent.mid(0, sent.size() - storingRequests(m_confirmedAt, opened).size()))
            findings << QStringLiteral("stored before the user confirmed: ") + request;
    for (const QString& pattern : row.requests) {
        const QRegularExpression wanted(pattern);
        int count = 0;
        // Goes backwards so that removing an entry does not shift those still to be looked at.
        // Matched requests leave the list, so each counts for one pattern only and the rest are
        // the ones besides the edit.
        for (int i = sent.size() - 1; i >= 0; --i)
            if (wanted.match(sent.at(i)).hasMatch()) {
                ++count;
                sent.removeAt(i);
            }
        // With `mostTimes` at 2, one or two matches pass, while none or three give a finding.
        if (count < 1 || count > row.mostTimes)
            findings << (row.mostTimes == 1 ? QStringLiteral("sent %1 times, once expected: %2").arg(count).arg(pattern)
                                            : QStringLiteral("sent %1 times, 1 to %2 expected: %3")
                                                  .arg(count).arg(row.mostTimes).arg(pattern));
    }
    for (const QString& request : qAsConst(sent))
        findings << QStringLiteral("stored besides the edit: ") + request;

    // The store: each expected change made, nothing else changed.
    QString error;
    const QMap<QString, QByteArray> after = storeSnapshot(&error);
    // Without a second snapshot there is nothing to compare: an empty map would show the whole
    // store as removed. The findings on the requests are still returned.
    if (!error.isEmpty())
        return findings << error;
    QStringList changes = storeChanges(m_before, after);
    if (!row.linesOfAddedFiles)
        changes.erase(std::remove_if(changes.begin(), changes.end(),
                                     [&](const QString& change) {
                                         // The part before the first " +" is the file's key. Only
                                         // lines of a file new since begin() are dropped:
                                         // "files/a.xml +<b/>" goes, "files/a.xml added" stays to
                                         // be matched.
                                         const QString key = change.section(QStringLiteral(" +"), 0, 0);
                                         return change.contains(QLatin1String(" +")) && !m_before.contains(key)
                                             && after.contains(key);
                                     }),
                      changes.end());
    // Unlike the requests, a matched change stays in the list, so one change can meet several
    // patterns.
    for (const QString& pattern : row.changes) {
        const QRegularExpression wanted(pattern);
        if (std::none_of(changes.cbegin(), changes.cend(), [&](const QString& change) { return wanted.match(change).hasMatch(); }))
            findings << QStringLiteral("not stored: ") + pattern;
    }
    // The reverse check: each change must match an expected or an allowed pattern. The finding is
    // cut to 300 characters, as a changed field can hold a long value.
    for (const QString& change : changes) {
        const auto matches = [&](const QString& pattern) { return QRegularExpression(pattern).match(change).hasMatch(); };
        if (std::none_of(row.changes.cbegin(), row.changes.cend(), matches)
            && std::none_of(row.alsoAllowed.cbegin(), row.alsoAllowed.cend(), matches))
            findings << QStringLiteral("changed besides the edit: ") + change.left(300);
    }
    return findings;
}

} // namespace clinicday
