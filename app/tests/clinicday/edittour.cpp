// The edit tour's rows run and judged.

#include "edittour.h"

#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

namespace clinicday {

// Runs a table of edits over two starts of the program, joined by a JSON memo in the run folder.
// In the first start runTour picks the rows, has runRow judge each one, writes the memo and closes
// the window. In the second, runRestarted reads that memo back and runs the rows' checks of what
// the screen shows. Both get their rows from rowsOfThePart, and both must set m_group before
// memoPath is used. partsDiffer runs no row: it compares the row tables with the registered parts.
void CEditTour::confirming()
{
    m_judge.confirming();
    if (m_onConfirming)
        m_onConfirming();
}

void CEditTour::remember(const QString& key, const QJsonValue& value)
{
    m_memo.insert(key, value);
    // Opening with WriteOnly truncates, so each call writes the whole memo anew and the file holds
    // what was remembered so far even if a later row ends the phase early.
    QFile file(memoPath());
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(m_memo).toJson());
}

QJsonValue CEditTour::remembered(const QString& key) const
{
    // A key never remembered gives an undefined value, which toObject() and toString() turn into
    // an empty one.
    return m_memo.value(key);
}

void CEditTour::waitUntilQuiet()
{
    CEditJudge::waitUntilQuiet();
}

namespace {

// Written by runTour and read by storedAtTheExit; a row that remembers a value under this key
// would have it overwritten when the tour ends.
const QString kSettingsAtTheEnd = QStringLiteral("settingFilesAtTheEnd");

// The setting files of a snapshot.
QMap<QString, QByteArray> settingsOf(const QMap<QString, QByteArray>& snapshot)
{
    QMap<QString, QByteArray> out;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it)
        if (it.key().startsWith(QLatin1String("setting/")))
            out.insert(it.key(), it.value());
    return out;
}

} // namespace

QStringList CEditTour::storedAtTheExit() const
{
    QMap<QString, QByteArray> before;
    const QJsonObject kept = m_memo.value(kSettingsAtTheEnd).toObject();
    // Undoes the fromUtf8 of runTour, so the bytes compare equal for files that are valid UTF-8.
    for (auto it = kept.begin(); it != kept.end(); ++it)
        before.insert(it.key(), it.value().toString().toUtf8());
    QString error;
    const QMap<QString, QByteArray> now = settingsOf(storeSnapshot(&error));
    // A failed snapshot is returned as the only line, so that it can't pass for an exit that
    // stored nothing.
    return error.isEmpty() ? storeChanges(before, now) : QStringList {error};
}

QString CEditTour::memoPath() const
{
    return runFolder() + QStringLiteral("/edit-tour-%1.json").arg(m_group);
}

SEditRow nothingChanged(const QString& name, std::function<QString(CEditTour& tour)> edit, const QString& knownFault)
{
    // The five empty braces stand by position for requests, changes, alsoAllowed, answers and
    // shownAfterRestart; a member added among these in SEditRow shifts them.
    SEditRow row {name, std::move(edit), {}, {}, {}, {}, {}};
    row.knownFault = knownFault;
    return row;
}

QStringList CEditTour::runRow(const SEditRow& row, int mostTimes, const QStringList& faults)
{
    // Must come before the edit, as the judge's before() is what changesFrom reads later. An error
    // here ends the row with the edit not run, and fails it even when it has a known fault.
    const QString error = m_judge.begin(row.answers);
    if (!error.isEmpty())
        return {error};
    const QString failed = row.edit(*this);
    QStringList changes = row.changes;
    if (row.changesFrom)
        changes << row.changesFrom(m_judge.before());
    QStringList findings =
        m_judge.findings({row.requests, changes, row.alsoAllowed, row.linesOfAddedFiles, mostTimes, faults}, failed);
    if (row.knownFault.isEmpty())
        return findings;
    // Splits the findings of a known fault: of "could not be done: x" and "y", the first is
    // returned and fails the row, while "y" becomes the expected failure. The pattern has to match
    // the judge's wording, or undone steps would be excused too.
    static const QRegularExpression notDone(QStringLiteral("^could not be done: "));
    const QStringList undone = findings.filter(notDone);
    for (const QString& finding : undone)
        findings.removeOne(finding);
    expectKnownFault(row, findings);
    return undone;
}

void CEditTour::expectKnownFault(const SEditRow& row, const QStringList& findings)
{
    for (const QString& finding : findings)
        qInfo().noquote() << "edit tour:" << row.name << "known fault:" << finding;
    const QByteArray reason = (row.name + QStringLiteral(": ") + row.knownFault).toUtf8();
    // Applies to the next check, so no other may come between. With findings the QVERIFY2 fails as
    // expected and the run goes on; without any it passes unexpectedly, which Qt Test counts as a
    // failure.
    QEXPECT_FAIL("", reason.constData(), Continue);
    QVERIFY2(findings.isEmpty(), qPrintable(row.name + QStringLiteral(": the known fault is mended; drop its mark")));
}

void CEditTour::startMemo(const QString& group)
{
    m_group = group;
    m_memo = QJsonObject();
    // A memo left by an earlier run would let runRestarted pass for a phase that never ran.
    QFile::remove(memoPath());
}

QList<SEditRow> rowsOfThePart(const QString& group, const QList<SEditRow>& rows, QString* error)
{
    const QString part = qEnvironmentVariable("KALVORA_DAY_TOUR_PART");
    if (part.isEmpty())
        return rows;
    QList<SEditRow> chosen;
    QStringList names;
    for (const SEditRow& row : rows)
        if (row.part == part) {
            chosen << row;
            names << row.name;
        }
    // A mistyped part would otherwise give a tour of no rows, which passes.
    if (chosen.isEmpty())
        *error = QStringLiteral("no row of the %1 tour is in part \"%2\"").arg(group, part);
    qInfo().noquote() << "edit tour part" << group << part << QStringLiteral("(%1 of %2 rows):").arg(chosen.size()).arg(rows.size())
                      << names.join(QStringLiteral("; "));
    return chosen;
}

QString partsDiffer(const QStringList& registered)
{
    const QList<QPair<QString, QList<SEditRow>>> tours {{QStringLiteral("records"), recordRows()},
                                                        {QStringLiteral("simulation"), simulationRows()},
                                                        {QStringLiteral("tracing"), tracingRows()},
                                                        {QStringLiteral("program"), programRows()}};
    QMap<QString, QStringList> wanted;
    for (const QString& line : registered) {
        QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // insert takes references, so the value is read after takeFirst has shortened the list:
        // "records a b" gives the key "records" with a and b.
        if (!words.isEmpty())
            wanted.insert(words.takeFirst(), words);
    }
    QStringList differ;
    for (const auto& [group, rows] : tours) {
        // take() also removes the group, so what is left in `wanted` after the loop names no tour.
        const QStringList parts = wanted.take(group);
        QMap<QString, QStringList> rowsOf;
        for (const SEditRow& row : rows)
            rowsOf[row.part] << row.name;
        for (auto it = rowsOf.cbegin(); it != rowsOf.cend(); ++it)
            qInfo().noquote() << group << (it.key().isEmpty() ? QStringLiteral("(whole)") : it.key()) << ":"
                              << it.value().join(QStringLiteral("; "));
        // Reached both for a group not registered and for one registered without parts. Either is
        // right only if the tour has rows and none names a part; rows in a and b give "parts a,b
        // not registered".
        if (parts.isEmpty()) {
            if (rowsOf.size() != 1 || !rowsOf.contains(QString()))
                differ << QStringLiteral("%1: parts %2 not registered").arg(group, rowsOf.keys().join(QLatin1Char(',')));
            continue;
        }
        for (const QString& name : rowsOf.value(QString()))
            differ << QStringLiteral("%1: row \"%2\" is in no part").arg(group, name);
        for (const QString& part : parts)
            if (!rowsOf.contains(part))
                differ << QStringLiteral("%1: part %2 is registered but holds no row").arg(group, part);
        for (const QString& part : rowsOf.keys())
            if (!part.isEmpty() && !parts.contains(part))
                differ << QStringLiteral("%1: part %2 is not registered").arg(group, part);
    }
    for (const QString& group : wanted.keys())
        differ << QStringLiteral("no tour %1").arg(group);
    return differ.join(QLatin1Char('\n'));
}

void CEditTour::runTour(const QString& group, const QList<SEditRow>& allRows)
{
    QString notInAPart;
    const QList<SEditRow> rows = rowsOfThePart(group, allRows, &notInAPart);
    QVERIFY2(notInAPart.isEmpty(), qPrintable(notInAPart));
    startMemo(group);
    m_tabs->settled(QStringLiteral("Patient"));
    QStringList report;
    int failing = 0;
    for (const SEditRow& row : rows) {
        const QStringList findings = runRow(row);
        const char* verdict = !findings.isEmpty() ? "" : row.knownFault.isEmpty() ? "stored exactly the edit" : "judged by its known fault";
        qInfo().noquote() << "edit tour:" << row.name << verdict;
        for (const QString& finding : findings)
            qInfo().noquote() << "    " << finding;
        if (!findings.isEmpty()) {
            ++failing;
            // The failure message carries the first finding of a row; the others are in the log.
            report << row.name + QStringLiteral(": ") + findings.first();
        }
    }
    // The restart phase finds what the rows remembered, and that this one ran.
    remember(QStringLiteral("rows"), rows.size());
    // What the setting files hold as the phase ends: the exit's own writes are told after the restart.
    QString error;
    QJsonObject settings;
    const QMap<QString, QByteArray> atTheEnd = settingsOf(storeSnapshot(&error));
    for (auto it = atTheEnd.cbegin(); it != atTheEnd.cend(); ++it)
        settings.insert(it.key(), QString::fromUtf8(it.value()));
    remember(kSettingsAtTheEnd, settings);
    // The user ends the program, as the restart's first half: its exit stores
    // what the session holds, which the restart phase can tell.
    m_window->close();
    // Checked last because QVERIFY2 returns on failure: any earlier, one failing row would leave
    // the restart phase without its memo and the window open.
    QVERIFY2(failing == 0, qPrintable(QStringLiteral("%1 of %2 edits stored other than the user did:\n  %3")
                                          .arg(failing)
                                          .arg(rows.size())
                                          .arg(report.join(QStringLiteral("\n  ")))));
}

void CEditTour::runRestarted(const QString& group, const QList<SEditRow>& allRows)
{
    QString notInAPart;
    const QList<SEditRow> rows = rowsOfThePart(group, allRows, &notInAPart);
    QVERIFY2(notInAPart.isEmpty(), qPrintable(notInAPart));
    // Set directly and not through startMemo, which would delete the memo about to be read.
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
