// Wall time of a patient switch on a slow server: the main window on the run's
// stand-ins, K0001 chosen, the imaging server restarted answering every
// request late (--reply-delay), then a click on K0002's row in the patient
// list. Prints the time from the click to K0002 loaded (its recordsets and
// image lists) with neither busy animation nor wait cursor shown, in units
// of the reply delay, and how
// many requests of the switch repeated one sent before in it (same method,
// path and body), from the stand-in's request log. Nothing is printed when the
// switch did not reach K0002.
//   runscenario.py <source> <build> bench/patientSwitchTimed
// KALVORA_BENCH_REPLY_DELAY sets the delay in seconds (default 0.5).
//
// Memory of the big windows: each opened from its tab on a demo patient by its
// button, left to load and closed, fifty times (KALVORA_BENCH_CYCLES); after
// each close the deferred deletions run and the heap gives back what it can
// (malloc_trim), then the process's anonymous memory (RssAnon) is read.
// Prints the growth per cycle after the warm-up (goal under 0.5 MB); a
// window that does not open or close fails the run. KALVORA_BENCH_WINDOW
// names one window (its row) to cycle alone.
//   runscenario.py <source> <build> bench/windowCycles
#include "clinicday.h"
#include "daystore.h"
#include "dayverdict.h"
#include "startup/programsetup.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cstdio>

#include <malloc.h>

namespace {

// The user waits while the busy animation or the wait cursor shows.
bool waitShown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (cursor && cursor->shape() == Qt::WaitCursor)
        return true;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("CAnimationProgress") && window->isVisible())
            return true;
    return false;
}

// A request as the server saw it: method, path as sent and JSON body.
QString requestKey(const QJsonObject& entry)
{
    return entry.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
           + entry.value(QStringLiteral("path")).toString() + QLatin1Char(' ')
           + QString::fromUtf8(QJsonDocument(entry.value(QStringLiteral("body")).toObject()).toJson(QJsonDocument::Compact));
}

// The process's anonymous memory in MB, after the deferred deletions have run
// and the heap has given back its free pages; negative when unreadable.
double anonymousMb()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ::malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1.0;
}

} // namespace

namespace clinicday {

class CPatientSwitchBench : public CClinicDay
{
    Q_OBJECT
private slots:
    void patientSwitchTimed()
    {
        bool ok = false;
        double delay = qEnvironmentVariable("KALVORA_BENCH_REPLY_DELAY").toDouble(&ok);
        if (!ok || delay <= 0)
            delay = 0.5;
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY(stopServer());
        QVERIFY2(startServer({QStringLiteral("--reply-delay"), QString::number(delay)}), qPrintable(m_server.errorText()));

        QTableWidget* list = patientList();
        QVERIFY(list);
        const QList<QTableWidgetItem*> found = list->findItems(QStringLiteral("K0002"), Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        const int from = requestCount();
        QElapsedTimer clock;
        clock.start();
        // When each request of the switch came in and when the user no longer
        // waited (K0002 loaded, no busy animation or wait cursor), to the 20 ms;
        // the watch runs also in the loops the switch waits in.
        QVector<qint64> arrived;
        qint64 logSize = QFileInfo(requestLog()).size();
        qint64 done = -1;
        int duringSwitch = -1;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (done < 0 && !waitShown() && apptest::CTabDriver::patientLoadedNow(QStringLiteral("K0002"))) {
                done = clock.elapsed();
                duringSwitch = requestCount() - from;
            }
            const qint64 logged = QFileInfo(requestLog()).size();
            if (logged == logSize)
                return;
            logSize = logged;
            for (int n = requestCount() - from; arrived.size() < n;)
                arrived << clock.elapsed();
        });
        watch.start(20);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(found.first()).center());
        QVERIFY(apptest::CTabDriver::patientLoaded(QStringLiteral("K0002"), 600000));
        const qint64 clickHandled = clock.elapsed();
        QVERIFY(QTest::qWaitFor([&done] { return done >= 0; }, 600000));
        watch.stop();
        const qint64 elapsed = done;
        QTRY_COMPARE(headerOf(QStringLiteral("Patient")), QStringLiteral("K0002"));
        // The requests the switch set off, also those that come after it shows.
        m_tabs->settled(QStringLiteral("Patient"));

        const QList<QJsonObject> sent = requestsSince(from);
        QVERIFY(!sent.isEmpty());
        QMap<QString, int> seen;
        int repeated = 0;
        int maxInFlight = 0;
        for (const QJsonObject& entry : sent) {
            const int count = ++seen[requestKey(entry)];
            if (count > 1)
                ++repeated;
            maxInFlight = qMax(maxInFlight, entry.value(QStringLiteral("inFlight")).toInt());
        }
        for (int i = 0; i < sent.size(); ++i) {
            if (i == duringSwitch)
                std::printf("  -- the switch shown done --\n");
            std::printf("  %6s ms  %s (in flight %d)\n",
                        i < arrived.size() ? qPrintable(QString::number(arrived.at(i))) : "after",
                        qPrintable(requestKey(sent.at(i)).left(140)), sent.at(i).value(QStringLiteral("inFlight")).toInt());
        }
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            if (it.value() > 1)
                std::printf("repeated %d times: %s\n", it.value(), qPrintable(it.key()));
        std::printf("reply delay %.0f ms, %d requests, at most %d in flight\n", delay * 1000.0, int(sent.size()),
                    maxInFlight);
        std::printf("the click's handling ended after %lld ms\n", clickHandled);
        std::printf("switch K0001 -> K0002: %lld ms\n", elapsed);
        std::printf("ratio switch / reply delay: %.2f (target at most 2.5)\n", double(elapsed) / (delay * 1000.0));
        std::printf("identical requests in the switch: %d (target 0)\n", repeated);
        std::fflush(stdout);
    }

    void windowCycles_data()
    {
        QTest::addColumn<QString>("chartNo");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("analysis"); // chosen first on the analysis tab, or empty
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialogClass");
        QTest::newRow("analysis chart") << QStringLiteral("K0001") << QStringLiteral("Analysis") << QStringLiteral("Steiner")
                                        << QStringLiteral("btnControlButtonChart") << QStringLiteral("CAnalysisChartDialog");
        QTest::newRow("image import") << QStringLiteral("K0001") << QStringLiteral("Patient") << QString() << QStringLiteral("btnPatientImageImport")
                                      << QStringLiteral("CImageImportDialog");
    }

    void windowCycles()
    {
        QFETCH(QString, chartNo);
        QFETCH(QString, tab);
        QFETCH(QString, analysis);
        QFETCH(QString, button);
        QFETCH(QString, dialogClass);
        // KALVORA_BENCH_WINDOW names the one window to cycle.
        const QString only = qEnvironmentVariable("KALVORA_BENCH_WINDOW");
        if (!only.isEmpty() && only != QLatin1String(QTest::currentDataTag()))
            QSKIP("another window asked for");
        bool ok = false;
        int cycles = qEnvironmentVariable("KALVORA_BENCH_CYCLES").toInt(&ok);
        if (!ok || cycles < 4)
            cycles = 50;
        const int warmUp = qMin(10, cycles / 4);
        QVERIFY(m_tabs->choosePatient(chartNo, QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY2(m_tabs->openTab(tab), qPrintable(tab));
        m_tabs->settled(tab);
        if (!analysis.isEmpty()) {
            // On the first visit whose tracing offers the analysis.
            const auto shownBox = [&](const char* name) -> QComboBox* {
                for (QComboBox* candidate : m_tabs->page(tab)->findChildren<QComboBox*>(QLatin1String(name)))
                    if (candidate->isVisible())
                        return candidate;
                return nullptr;
            };
            m_tabs->shownOnTab(tab);
            QComboBox* visits = shownBox("cmbControlRecordset");
            QVERIFY2(visits, "no visit box shown");
            QStringList offered;
            int index = -1;
            for (int visit = 0; visit < visits->count() && index < 0; ++visit) {
                if (visit != visits->currentIndex()) {
                    QVERIFY(apptest::chooseInPopup(visits, visit));
                    m_tabs->settled(tab);
                }
                QComboBox* box = shownBox("cmbControlAnalysis");
                for (int i = 0; box && i < box->count(); ++i)
                    offered << visits->itemText(visit) + QLatin1Char('/') + box->itemText(i);
                index = box ? box->findText(analysis, Qt::MatchStartsWith) : -1;
                if (index >= 0 && index != box->currentIndex()) {
                    QVERIFY(apptest::chooseInPopup(box, index));
                    m_tabs->settled(tab);
                }
            }
            QVERIFY2(index >= 0, qPrintable(offered.join(QLatin1Char(','))));
        }
        QPushButton* opener = nullptr;
        for (QPushButton* candidate : m_tabs->page(tab)->findChildren<QPushButton*>(button))
            if (candidate->isVisible())
                opener = candidate;
        QVERIFY2(opener, qPrintable(button));
        QVector<double> memory;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            QTRY_VERIFY_WITH_TIMEOUT(opener->isEnabled(), 30000);
            const QString failed = withDialog(dialogClass, [opener] { clickLater(opener); });
            QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("cycle %1: %2").arg(cycle + 1).arg(failed)));
            const double mb = anonymousMb();
            QVERIFY(mb > 0);
            memory << mb;
            std::printf("  cycle %2d: %.1f MB\n", cycle + 1, mb);
            std::fflush(stdout);
        }
        const double growth = (memory.last() - memory.at(warmUp - 1)) / double(cycles - warmUp);
        double peak = 0;
        for (int i = warmUp; i < memory.size(); ++i)
            peak = qMax(peak, memory.at(i) - memory.at(i - 1));
        std::printf("%s: %d cycles, %.1f MB after the warm-up (%d cycles), %.1f MB after the last; "
                    "growth %.3f MB per cycle (largest step %.1f MB; goal under 0.5) %s\n",
                    QTest::currentDataTag(), cycles, memory.at(warmUp - 1), warmUp, memory.last(), growth, peak,
                    growth < 0.5 ? "ok" : "above the goal");
        std::fflush(stdout);
    }
};

} // namespace clinicday

int main(int argc, char* argv[])
{
    // As scripts/run starts the program: no argument (a first one would name a
    // patient to open); the scenario's name goes to Qt Test.
    int programArgc = 1;
    QApplication app(programArgc, argv);
    kalvora::prepareProgram();
    clinicday::CPatientSwitchBench bench;
    // The run names the slot (with a data row after a colon); its verdict goes by the slot's name.
    const QByteArray scenario = argc > 1 ? QByteArray(argv[argc - 1]).split(':').first() : QByteArray("patientSwitchTimed");
    return clinicday::reportVerdict(scenario, QTest::qExec(&bench, argc, argv));
}

#include "bench_patientswitch.moc"
