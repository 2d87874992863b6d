// Scenarios: a web server in front of the imaging server answers a read 404
// without the server's JSON error report (no body, its HTML page). That is
// no word of the server's that the file is absent: nothing is made in its
// place, a later save on the image leaves the server's file byte for byte,
// and the user reads that it could not be read.

#include "clinicday.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

using namespace clinicday;

namespace {

const QString kVictim = QStringLiteral("K0002");
// Its traced visit: the cephalogram's tag holds landmarks.
const QString kVictimVisit = QStringLiteral("Progress : 2024-09-10");
const QString kVictimCeph = QStringLiteral("20240910_0001.dcm");
const QString kVictimTag = QStringLiteral("OTG/20240910_0001_rs20240910_1.kavrtag");
const QString kOther = QStringLiteral("K0001");
const QStringList kClinicRecords {QStringLiteral("/api/v1/zezedor/practices"), QStringLiteral("/api/v1/zezedor/practicehours"),
                                  QStringLiteral("/api/v1/zezedor/practicechairs")};

class TestDayNotFound : public CClinicDay
{
    Q_OBJECT

    // From the start of the program on: a second workstation's start-up box
    // comes before any slot runs.
    CMessageBoxWatcher m_boxes;

    // Another workstation's phase, in a workstation folder of that name of
    // this clinic, run while this program runs; whether it passed.
    bool otherWorkstation(const QString& phase, const QString& workstation)
    {
        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString source = qEnvironmentVariable("KALVORA_SOURCE_DIR");
        other.start(QStringLiteral("/usr/bin/python3"),
                    {source + QStringLiteral("/app/tests/clinicday/runscenario.py"), QStringLiteral("--beside"),
                     qEnvironmentVariable("KALVORA_RUN_SERVER_OF", runFolder()), source,
                     qEnvironmentVariable("KALVORA_DAY_BUILD"), phase, workstation});
        if (!other.waitForStarted(30000))
            return false;
        if (!QTest::qWaitFor([&] { return other.state() == QProcess::NotRunning; }, 600000))
            return false;
        return other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0;
    }

    // The stand-in restarted with `arguments` and the fault log.
    bool restart(const QStringList& arguments)
    {
        if (!stopServer() && !stopServer())
            return false;
        return startServer(arguments + QStringList {QStringLiteral("--fault-log"), faultLog()});
    }

private slots:
    // A second workstation starts while a web server in front of the
    // imaging server answers the clinic's record, hours and chairs 404
    // without the server's report: no default is written, the records stay
    // as they were, the user reads that they could not be read.
    void clinicRecordsAnsweredByAWebServer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("HTML 404") << QStringLiteral("not-found-html");
        QTest::newRow("bare 404") << QStringLiteral("not-found-bare");
    }
    void clinicRecordsAnsweredByAWebServer()
    {
        QFETCH(QString, kind);
        QList<QJsonObject> before;
        for (const QString& path : kClinicRecords)
            before << m_server.getJson(m_token, path);
        QVERIFY2(before.first().value(QStringLiteral("practice")).toObject().value(QStringLiteral("name")).toString()
                     == QLatin1String("Demo Orthodontics"),
                 "the demo clinic's record is not there");
        QStringList switches;
        for (const QString& path : kClinicRecords)
            switches << QStringLiteral("--hostile-reply") << kind << QStringLiteral("GET") << QLatin1Char('^') + path + QLatin1Char('$');
        QVERIFY(restart(switches));
        const int faultsFrom = faultCount();
        const int from = requestCount();
        const bool passed = otherWorkstation(QStringLiteral("startUpToldRecordsUnread"), QStringLiteral("workstation-") + kind);
        int injected = 0;
        for (const QJsonObject& fault : faultsSince(faultsFrom))
            injected += fault.value(QStringLiteral("kind")).toString() == kind ? 1 : 0;
        const QStringList sent = changing(from);
        QVERIFY(restart({}));
        qInfo().noquote() << "injected" << injected << "| sent:" << sent.join(QStringLiteral(", "));
        QVERIFY2(injected >= 3, "the stand-in's fault log does not show the three reads answered 404");
        QVERIFY2(sent.filter(QStringLiteral("/zezedor/practice")).isEmpty(), qPrintable(sent.join(QStringLiteral(", "))));
        for (int i = 0; i < kClinicRecords.size(); ++i)
            QVERIFY2(m_server.getJson(m_token, kClinicRecords.at(i)) == before.at(i), qPrintable(kClinicRecords.at(i)));
        QVERIFY2(passed, "the second workstation did not tell that the clinic's records could not be read");
    }

    // K0001's chart window opened while its chart files are answered 404 by
    // a web server: no new chart takes the stored one's place, the chart
    // files stay byte for byte, the window says the chart could not be read.
    void chartAnsweredByAWebServer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("HTML 404") << QStringLiteral("not-found-html");
        QTest::newRow("bare 404") << QStringLiteral("not-found-bare");
    }
    void chartAnsweredByAWebServer()
    {
        QFETCH(QString, kind);
        const auto charts = [] {
            QMap<QString, QByteArray> out;
            const QMap<QString, QByteArray> all = serverFiles();
            for (auto it = all.cbegin(); it != all.cend(); ++it)
                if (it.key().startsWith(QLatin1String("CHT/")))
                    out.insert(it.key(), it.value());
            return out;
        };
        const QMap<QString, QByteArray> before = charts();
        QVERIFY2(!before.isEmpty(), "the demo clinic holds no chart");
        QVERIFY(restart({QStringLiteral("--hostile-reply"), kind, QStringLiteral("GET"), QStringLiteral("/type/CHT/path/")}));
        const int faultsFrom = faultCount();
        const int from = requestCount();
        QStringList told;
        {
            CMessageBoxWatcher answers;
            QVERIFY(m_tabs->choosePatient(kOther, QStringLiteral("K000")));
            m_tabs->settled(QStringLiteral("Patient"));
            const QString failed = inChartWindowOf(m_tabs->page(QStringLiteral("Patient")), [](QDialog*) { return QString(); });
            qInfo().noquote() << "chart window:" << (failed.isEmpty() ? QStringLiteral("opened and closed") : failed);
            told = answers.texts + m_boxes.texts;
        }
        int injected = 0;
        for (const QJsonObject& fault : faultsSince(faultsFrom))
            injected += fault.value(QStringLiteral("kind")).toString() == kind ? 1 : 0;
        const QStringList sent = changing(from);
        QVERIFY(restart({}));
        qInfo().noquote() << "injected" << injected << "| told:" << told.join(QStringLiteral(" / ")) << "| sent:"
                          << sent.join(QStringLiteral(", "));
        QVERIFY2(injected > 0, "the stand-in's fault log shows no 404 of the web server");
        QVERIFY2(sent.filter(QStringLiteral("CHT")).isEmpty() && sent.filter(QStringLiteral("chart")).isEmpty(),
                 qPrintable(sent.join(QStringLiteral(", "))));
        QVERIFY2(charts() == before, "the server's charts changed");
        QVERIFY2(!told.filter(QStringLiteral("could not be read")).isEmpty(), qPrintable(told.join(QStringLiteral(" / "))));
    }

    // A new clinic: the server holds no practice record, hours or chairs and
    // answers each read with its own 404 report. A workstation's start-up
    // makes the defaults once: one PUT of each, and the server keeps them.
    void newClinicMadeItsDefaults()
    {
        QVERIFY(stopServer());
        QProcess emptied;
        emptied.setProcessChannelMode(QProcess::ForwardedChannels);
        emptied.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import sqlite3,sys; db=sqlite3.connect(sys.argv[1]); "
                                      "db.execute(\"DELETE FROM meta WHERE key IN ('practice','practiceHours','practiceChairs')\"); "
                                      "db.commit()"),
                       runFolder() + QStringLiteral("/server/store.sqlite3")});
        QVERIFY(emptied.waitForFinished(30000) && emptied.exitStatus() == QProcess::NormalExit && emptied.exitCode() == 0);
        QVERIFY(restart({}));
        for (const QString& path : kClinicRecords) {
            const QJsonObject none = m_server.getJson(m_token, path);
            QVERIFY2(none.value(QStringLiteral("errorCode")).toInt() != 0,
                     qPrintable(path + QLatin1Char(' ') + QString::fromUtf8(QJsonDocument(none).toJson(QJsonDocument::Compact))));
        }
        const int from = requestCount();
        const bool passed = otherWorkstation(QStringLiteral("startUpToldNothing"), QStringLiteral("workstation-new-clinic"));
        const QStringList sent = changing(from).filter(QStringLiteral("/zezedor/practice"));
        qInfo().noquote() << "sent:" << sent.join(QStringLiteral(", "));
        QStringList expected;
        for (const QString& path : kClinicRecords)
            expected << QStringLiteral("PUT ") + path;
        QCOMPARE(sent, expected);
        const QJsonObject hours = m_server.getJson(m_token, kClinicRecords.at(1)).value(QStringLiteral("practiceHour")).toObject();
        QCOMPARE(hours.value(QStringLiteral("clockType")).toInt(-1), 0);
        QCOMPARE(hours.value(QStringLiteral("practiceTimes")).toArray().size(), 6);
        const QJsonArray chairs = m_server.getJson(m_token, kClinicRecords.at(2)).value(QStringLiteral("chairs")).toArray();
        QCOMPARE(chairs.size(), 1);
        QCOMPARE(chairs.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Chair Name 1"));
        QVERIFY2(m_server.getJson(m_token, kClinicRecords.at(0)).value(QStringLiteral("practice")).isObject(),
                 "the server keeps no practice record");
        QVERIFY2(passed, "the new clinic's workstation was told something could not be read");
    }

    // The new clinic's workstation phase: its start-up tells of nothing unread.
    void startUpToldNothing()
    {
        QTest::qWait(3000);
        qInfo().noquote() << "told:" << m_boxes.texts.join(QStringLiteral(" / "));
        QVERIFY2(m_boxes.texts.filter(QStringLiteral("could not be read")).isEmpty(),
                 qPrintable(m_boxes.texts.join(QStringLiteral(" / "))));
    }

    // The second workstation's phase: its start-up tells that the clinic's
    // records could not be read.
    void startUpToldRecordsUnread()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_boxes.texts.filter(QStringLiteral("could not be read")).isEmpty(), 60000);
        qInfo().noquote() << "told:" << m_boxes.texts.join(QStringLiteral(" / "));
        QVERIFY2(!m_boxes.texts.filter(QStringLiteral("The clinic's records could not be read")).isEmpty(),
                 qPrintable(m_boxes.texts.join(QStringLiteral(" / "))));
    }

    // K0002's traced cephalogram opened on the analysis tab, its tag answered
    // 404 by a web server; its brightness moved, then K0001 chosen: the
    // server's tag is what it was, no tag was sent, the view or a box says
    // the tracing could not be read. Each row is the first read of the tag
    // in this program, so no earlier sight of it holds the tag.
    void tagAnsweredByAWebServer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("HTML 404") << QStringLiteral("not-found-html");
        QTest::newRow("bare 404") << QStringLiteral("not-found-bare");
    }
    void tagAnsweredByAWebServer()
    {
        QFETCH(QString, kind);
        const QByteArray before = storedFile(kVictimTag);
        QVERIFY2(before.contains("<Landmark"), "the demo clinic's tag holds no landmarks");
        QVERIFY(restart({QStringLiteral("--hostile-reply"), kind, QStringLiteral("GET"),
                         QStringLiteral("/path/20240910_0001_rs20240910_1\\.kavrtag$")}));
        const int faultsFrom = faultCount();
        const int from = requestCount();
        QStringList told;
        QString shown;
        {
            CMessageBoxWatcher answers;
            QVERIFY(m_tabs->choosePatient(kVictim, QStringLiteral("K000")));
            m_tabs->settled(QStringLiteral("Patient"));
            QVERIFY(openVisit(QStringLiteral("Analysis"), kVictim, kVictimVisit));
            m_tabs->settled(QStringLiteral("Analysis"));
            QWidget* page = m_tabs->page(QStringLiteral("Analysis"));
            QVERIFY(page);
            viewdeck::CView2D* view = viewShowing(kVictimCeph, QStringLiteral("Analysis"));
            QVERIFY(view);
            shown = view->getInfoTextVisible(viewdeck::CView::InfoTopCenter)
                        ? view->getInfoText(viewdeck::CView::InfoTopCenter)
                        : QString();
            auto* host = page->findChild<viewdeck::CWidget*>();
            QVERIFY(host);
            // Brighter by a right-button drag over the picture.
            const float brightness = view->brightness();
            const QPointF at = pictureOnScreen(host, view, kVictimCeph, QPointF(400, 400));
            CViewPointer(host).drag(at, at + QPointF(80, 0), Qt::RightButton);
            qInfo().noquote() << "brightness" << brightness << "->" << view->brightness();
            QVERIFY(m_tabs->choosePatient(kOther, QStringLiteral("K000")));
            m_tabs->settled(QStringLiteral("Patient"));
            told = answers.texts;
        }
        int injected = 0;
        for (const QJsonObject& fault : faultsSince(faultsFrom))
            injected += fault.value(QStringLiteral("kind")).toString() == kind ? 1 : 0;
        const QStringList sent = changing(from);
        qInfo().noquote() << "told:" << told.join(QStringLiteral(" / ")) << "| shown:" << shown << "| sent:"
                          << sent.join(QStringLiteral(", "));
        QVERIFY2(injected > 0, "the stand-in's fault log shows no 404 of the web server");
        QVERIFY2(sent.filter(QStringLiteral("kavrtag")).isEmpty() && sent.filter(QStringLiteral("/OTG")).isEmpty(),
                 qPrintable(sent.join(QStringLiteral(", "))));
        QVERIFY2(storedFile(kVictimTag) == before, "the server's tag changed");
        const QString said = told.join(QLatin1Char(' ')) + QLatin1Char(' ') + shown;
        QVERIFY2(said.contains(QLatin1String("could not be read")), qPrintable(said));
        QVERIFY(restart({}));
        QVERIFY2(storedFile(kVictimTag) == before, "the server's tag changed once the server was back");
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayNotFound)

#include "day_not_found.moc"
