// The edit tour's rows run and judged.

#include "edittour.h"
#include "cuifxmessagedialog.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

namespace clinicday {

CEditMessages::CEditMessages()
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_last)
            return;
        m_last = box;
        const QString text = box->textLabel()->text();
        QStringList preferred;
        int matched = -1;
        for (int i = 0; i < expected.size() && matched < 0; ++i)
            if (QRegularExpression(expected.at(i).question).match(text).hasMatch())
                matched = i;
        const QString wanted = matched >= 0 ? expected.takeAt(matched).button : QString();
        if (matched >= 0)
            preferred << wanted;
        preferred << QStringLiteral("No") << QStringLiteral("Cancel") << QStringLiteral("Close") << QStringLiteral("OK");
        for (const QString& answer : qAsConst(preferred))
            for (QPushButton* button : box->findChildren<QPushButton*>())
                if (button->isVisible() && button->text().remove(QLatin1Char('&')) == answer) {
                    if (matched < 0)
                        unexpected << QStringLiteral("asked \"%1\", answered %2").arg(text, answer);
                    else if (answer != wanted)
                        unexpected << QStringLiteral("asked \"%1\" without %2, answered %3").arg(text, wanted, answer);
                    QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                    return;
                }
        unexpected << QStringLiteral("asked \"%1\", closed").arg(text);
        box->reject();
    });
    m_timer.start(20);
}

void CEditTour::confirming()
{
    m_confirmedAt = requestCount();
}

void CEditTour::remember(const QString& key, const QJsonValue& value)
{
    m_memo.insert(key, value);
    QFile file(memoPath());
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(m_memo).toJson());
}

QJsonValue CEditTour::remembered(const QString& key) const
{
    return m_memo.value(key);
}

void CEditTour::waitUntilQuiet()
{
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

QString CEditTour::memoPath() const
{
    return runFolder() + QStringLiteral("/edit-tour-%1.json").arg(m_group);
}

QStringList CEditTour::runRow(const SEditRow& row)
{
    QStringList findings;
    QString error;
    const QMap<QString, QByteArray> before = storeSnapshot(&error);
    if (!error.isEmpty())
        return {error};
    const int from = requestCount();
    m_confirmedAt = -1;
    m_messages.expected = row.answers;
    m_messages.unexpected.clear();

    const QString failed = row.edit(*this);
    if (!failed.isEmpty())
        findings << QStringLiteral("could not be done: ") + failed;
    waitUntilQuiet();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        findings << QStringLiteral("left open: %1").arg(QString::fromLatin1(modal->metaObject()->className()));
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }
    findings << m_messages.unexpected;
    for (const SEditAnswer& answer : qAsConst(m_messages.expected))
        findings << QStringLiteral("not asked \"%1\"").arg(answer.question);

    // Requests: nothing before the confirmation, then each expected one once.
    if (m_confirmedAt < 0 && !row.requests.isEmpty())
        findings << QStringLiteral("the edit never reached its confirmation");
    QStringList sent = storingRequests(from);
    if (m_confirmedAt > from)
        for (const QString& request : sent.mid(0, sent.size() - storingRequests(m_confirmedAt).size()))
            findings << QStringLiteral("stored before the user confirmed: ") + request;
    for (const QString& pattern : row.requests) {
        const QRegularExpression wanted(pattern);
        int count = 0;
        for (int i = sent.size() - 1; i >= 0; --i)
            if (wanted.match(sent.at(i)).hasMatch()) {
                ++count;
                sent.removeAt(i);
            }
        if (count != 1)
            findings << QStringLiteral("sent %1 times, once expected: %2").arg(count).arg(pattern);
    }
    for (const QString& request : qAsConst(sent))
        findings << QStringLiteral("stored besides the edit: ") + request;

    // The store: each expected change made, nothing else changed.
    const QMap<QString, QByteArray> after = storeSnapshot(&error);
    if (!error.isEmpty())
        return findings << error;
    QStringList expected = row.changes;
    if (row.changesFrom)
        expected << row.changesFrom(before);
    const QStringList changes = storeChanges(before, after);
    for (const QString& pattern : qAsConst(expected)) {
        const QRegularExpression wanted(pattern);
        if (std::none_of(changes.cbegin(), changes.cend(), [&](const QString& change) { return wanted.match(change).hasMatch(); }))
            findings << QStringLiteral("not stored: ") + pattern;
    }
    for (const QString& change : changes) {
        const auto matches = [&](const QString& pattern) { return QRegularExpression(pattern).match(change).hasMatch(); };
        if (std::none_of(expected.cbegin(), expected.cend(), matches)
            && std::none_of(row.alsoAllowed.cbegin(), row.alsoAllowed.cend(), matches))
            findings << QStringLiteral("changed besides the edit: ") + change.left(300);
    }
    return findings;
}

void CEditTour::runTour(const QString& group, const QList<SEditRow>& rows)
{
    m_group = group;
    m_memo = QJsonObject();
    QFile::remove(memoPath());
    m_tabs->settled(QStringLiteral("Patient"));
    QStringList report;
    int failing = 0;
    for (const SEditRow& row : rows) {
        const QStringList findings = runRow(row);
        qInfo().noquote() << "edit tour:" << row.name << (findings.isEmpty() ? "stored exactly the edit" : "");
        for (const QString& finding : findings)
            qInfo().noquote() << "    " << finding;
        if (!findings.isEmpty()) {
            ++failing;
            report << row.name + QStringLiteral(": ") + findings.first();
        }
    }
    // The restart phase finds what the rows remembered, and that this one ran.
    remember(QStringLiteral("rows"), rows.size());
    QVERIFY2(failing == 0, qPrintable(QStringLiteral("%1 of %2 edits stored other than the user did:\n  %3")
                                          .arg(failing)
                                          .arg(rows.size())
                                          .arg(report.join(QStringLiteral("\n  ")))));
}

void CEditTour::runRestarted(const QString& group, const QList<SEditRow>& rows)
{
    m_group = group;
    QFile file(memoPath());
    QVERIFY2(file.open(QIODevice::ReadOnly), "the tour's first phase did not run");
    m_memo = QJsonDocument::fromJson(file.readAll()).object();
    m_tabs->settled(QStringLiteral("Patient"));
    QStringList report;
    for (const SEditRow& row : rows) {
        if (!row.shownAfterRestart)
            continue;
        const QString wrong = row.shownAfterRestart(*this);
        qInfo().noquote() << "edit tour after the restart:" << row.name << (wrong.isEmpty() ? "shown" : wrong);
        if (!wrong.isEmpty())
            report << row.name + QStringLiteral(": ") + wrong;
    }
    QVERIFY2(report.isEmpty(), qPrintable(report.join(QStringLiteral("\n  "))));
}

} // namespace clinicday
