// Scenarios: what the program asks the server for while the user looks at a
// patient's visits. A visit chosen on a tab reads each of its tags from the
// server once, and a tab entered again reads the server's tag once more.
// Judged by the stand-in's request log.

#include "clinicday.h"

#include <QRegularExpression>
#include <QUrl>
#include <QtTest>

using namespace clinicday;

namespace {

const QString kChartNo = QStringLiteral("K0001");
const QString kFirstVisit = QStringLiteral("Initial : 2024-02-01");
const QString kSecondVisit = QStringLiteral("Progress : 2024-08-20");
const QString kCephTag = QStringLiteral("20240201_0001_rs20240201_1.kavrtag");

// The recordset tags downloaded from line `from` of the log on, by file name,
// each as often as it was asked for.
QStringList tagDownloads(int from)
{
    static const QRegularExpression download(QStringLiteral("^/api/v1/fs/filesbytypeandpath/type/[^/]+/path/(.+\\.kavrtag)$"));
    QStringList out;
    for (const QJsonObject& entry : requestsSince(from)) {
        if (entry.value(QStringLiteral("method")).toString() != QLatin1String("GET"))
            continue;
        const QString path = QUrl::fromPercentEncoding(
            entry.value(QStringLiteral("path")).toString().section(QLatin1Char('?'), 0, 0).toUtf8());
        const QRegularExpressionMatch match = download.match(path);
        if (match.hasMatch())
            out << match.captured(1).section(QLatin1Char('/'), -1);
    }
    return out;
}

// Names asked for more than once.
QStringList repeated(const QStringList& names)
{
    QStringList out;
    for (const QString& name : names)
        if (names.count(name) > 1 && !out.contains(name))
            out << name;
    return out;
}

class TestDayTagReads : public CClinicDay
{
    Q_OBJECT

private slots:
    void visitTagReadOnce_data()
    {
        QTest::addColumn<QString>("tab");
        // Whether the tab reads the server's tag when it is entered again
        // (another workstation may have stored it meanwhile).
        QTest::addColumn<bool>("readsOnEntry");
        QTest::newRow("analysis") << QStringLiteral("Analysis") << true;
        QTest::newRow("viewer") << QStringLiteral("Viewer") << false;
    }

    // The other visit first, then the first visit chosen: its cephalogram's
    // tag comes from the server once, no tag twice.
    void visitTagReadOnce()
    {
        QFETCH(QString, tab);
        QFETCH(bool, readsOnEntry);
        QVERIFY(m_tabs->choosePatient(kChartNo));
        m_tabs->shownOnTab(tab);
        QVERIFY2(chooseVisit(tab, kSecondVisit), qPrintable(tab + QStringLiteral(" offers no ") + kSecondVisit));
        const int before = requestCount();
        QVERIFY2(chooseVisit(tab, kFirstVisit), qPrintable(tab + QStringLiteral(" offers no ") + kFirstVisit));
        const QStringList downloads = tagDownloads(before);
        QVERIFY2(repeated(downloads).isEmpty(), qPrintable(QStringLiteral("downloaded more than once: ") + downloads.join(QStringLiteral(", "))));
        QCOMPARE(downloads.count(kCephTag), 1);

        // Entered again after another tab: the server's tag is read again, once, where the tab reads it.
        m_tabs->shownOnTab(QStringLiteral("Patient"));
        const int left = requestCount();
        m_tabs->shownOnTab(tab);
        const QStringList again = tagDownloads(left);
        QVERIFY2(repeated(again).isEmpty(), qPrintable(QStringLiteral("downloaded more than once: ") + again.join(QStringLiteral(", "))));
        QCOMPARE(again.count(kCephTag), readsOnEntry ? 1 : 0);
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayTagReads)

#include "day_tag_reads.moc"
