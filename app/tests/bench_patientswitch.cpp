// Wall time of a patient switch on a slow server: the main window on the run's
// stand-ins, K0001 chosen, the imaging server restarted answering every
// request late (--reply-delay), then a click on K0002's row in the patient
// list; five times, K0001 chosen again before each (one in the smoke pass,
// KALVORA_BENCH_SMOKE). Prints the time from the click to K0002 loaded (its
// recordsets and image lists) with neither busy animation nor wait cursor
// shown, in units of the reply delay (the rounds' median and range, goal at
// most 2.05), and how many requests of a switch repeated one sent before in
// it (same method, path and body; goal 0), from the stand-in's request log.
// A full run fails when either misses its goal or a switch does not reach K0002.
//   runscenario.py <source> <build> bench/patientSwitchTimed
// KALVORA_BENCH_REPLY_DELAY sets the delay in seconds (default 0.5).
//
// Memory of the big windows: each opened as the user opens it, by its tab's
// own button (the consult presentation by Ctrl+Return on a view) on a demo
// patient, the analysis chart on a traced cephalogram; left to load, its
// tool buttons of the row pressed ("With Analysis Image"), and closed as the
// user closes it, by Escape and by the title bar's close button in turns;
// fifty times (KALVORA_BENCH_CYCLES). A message box shown on the way fails
// the run with its text; after each close the deferred deletions run, then
// the process's anonymous memory (RssAnon) is read, untrimmed, as the user's
// program holds it. Prints the growth per cycle after the warm-up
// and fails the run when it is 0.5 MB or more; a window that does not open
// or close fails the run. KALVORA_BENCH_WINDOW names one window (its row) to
// cycle alone; KALVORA_BENCH_SMOKE=1 (the suite's pass) only checks that
// every window opens and closes, judging no growth. The five windows' full
// run takes about twenty minutes, longer than a phase's default time:
//   KALVORA_DAY_PHASE_TIMEOUT=3600 runscenario.py <source> <build> bench/windowCycles
#include "clinicday.h"
#include "daystore.h"
#include "dayverdict.h"
#include "startup/programsetup.h"
#include "layout/tile.h"
#include "view/cview.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPushButton>
#include <QRegularExpression>
#include <QListWidget>
#include <QTreeWidget>
#include <QTableWidget>
#include <QWindow>
#include <QtTest>

#include <cstdio>
#include <ctime>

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

// The process's anonymous memory in MB as the user's program holds it, once
// the deferred deletions and what the close queued have run as on the return
// to the main loop (the heap is not trimmed here: memory the program frees
// but the allocator keeps is the user's too); negative when unreadable.
double anonymousMb()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1.0;
}

// The suite's pass only checks that a benchmark runs; it judges no goal.
bool smokePass() { return !qEnvironmentVariableIsEmpty("KALVORA_BENCH_SMOKE"); }

// Closes the window as the user does: Escape goes to the widget with focus,
// the title bar's close button sends the window the close event the window
// manager sends.
void closeAsUser(QDialog* dialog, bool byEscape)
{
    if (byEscape) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && focused->window() == dialog ? focused : static_cast<QWidget*>(dialog), Qt::Key_Escape);
        return;
    }
    if (QWindow* handle = dialog->windowHandle()) {
        QCloseEvent close;
        QCoreApplication::sendEvent(handle, &close);
    }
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
        // Five switches, each from K0001 chosen again; one in the smoke pass.
        const int rounds = smokePass() ? 1 : 5;
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY(stopServer());
        QVERIFY2(startServer({QStringLiteral("--reply-delay"), QString::number(delay)}), qPrintable(m_server.errorText()));
        QVector<double> ratios;
        int repeatedMost = 0;
        for (int round = 0; round < rounds; ++round) {
            if (round > 0) {
                QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), QStringLiteral("K000")));
                m_tabs->settled(QStringLiteral("Patient"));
            }
            double ratio = -1;
            int repeated = -1;
            switchOnce(delay, round == 0, &ratio, &repeated);
            if (QTest::currentTestFailed())
                return;
            ratios << ratio;
            repeatedMost = qMax(repeatedMost, repeated);
        }
        std::sort(ratios.begin(), ratios.end());
        const double median = ratios.size() % 2 ? ratios.at(ratios.size() / 2)
                                                : (ratios.at(ratios.size() / 2 - 1) + ratios.at(ratios.size() / 2)) / 2;
        constexpr double kGoal = 2.05;
        std::printf("ratio switch / reply delay: %.2f (%d rounds, from %.2f to %.2f; goal at most %.2f) %s\n", median,
                    int(ratios.size()), ratios.first(), ratios.last(), kGoal, median <= kGoal ? "ok" : "above the goal");
        std::printf("identical requests in a switch: at most %d (goal 0)\n", repeatedMost);
        std::fflush(stdout);
        QVERIFY2(smokePass() || median <= kGoal, qPrintable(QStringLiteral("the switch takes %1 reply delays").arg(median, 0, 'f', 2)));
        QVERIFY2(smokePass() || repeatedMost == 0, qPrintable(QStringLiteral("%1 requests of a switch repeated").arg(repeatedMost)));
    }

private:
    // One click from K0001 to K0002 on the slow server: its time in reply
    // delays and how many of its requests repeated one before in it; with
    // `verbose`, each request and when it came.
    void switchOnce(double delay, bool verbose, double* ratio, int* repeatedOut)
    {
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
        timespec clickedAt {};
        clock_gettime(CLOCK_MONOTONIC, &clickedAt);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(found.first()).center());
        QVERIFY(apptest::CTabDriver::patientLoaded(QStringLiteral("K0002"), 600000));
        const qint64 clickHandled = clock.elapsed();
        QVERIFY(QTest::qWaitFor([&done] { return done >= 0; }, 600000));
        watch.stop();
        const qint64 elapsed = done;
        // On the clock a profile takes (perf record -k mono), to take the switch alone.
        const double clicked = double(clickedAt.tv_sec) + double(clickedAt.tv_nsec) / 1e9;
        std::fprintf(stderr, "switch: monotonic %.4f to %.4f s\n", clicked, clicked + double(elapsed) / 1000.0);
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
        for (int i = 0; verbose && i < sent.size(); ++i) {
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
        std::fflush(stdout);
        *ratio = double(elapsed) / (delay * 1000.0);
        *repeatedOut = repeated;
    }

private slots:

    void windowCycles_data()
    {
        QTest::addColumn<QString>("chartNo");
        // "<text> <date>": the patient tab's picture of that text and date
        // double-clicked first (the visit the tabs then show), or empty.
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<QString>("tab");
        // What the user picks on the tab first: "analysis <name>" on the first
        // visit whose tracing offers it and shows its landmarks, "visits <date> <date>" checked in the
        // superimposition list, "data set <name>" in the simulation's list; or empty.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("button"); // empty: Ctrl+Return on the first view
        QTest::addColumn<QString>("windowClass");
        // The tool buttons (their tool tips) pressed in the window once it loaded.
        QTest::addColumn<QStringList>("pressed");
        // K0002's first visit: its cephalogram traced.
        QTest::newRow("analysis chart") << QStringLiteral("K0002") << QString() << QStringLiteral("Analysis") << QStringLiteral("analysis Steiner")
                                        << QStringLiteral("btnControlButtonChart") << QStringLiteral("CAnalysisChartDialog")
                                        << QStringList {QStringLiteral("With Analysis Image")};
        QTest::newRow("image import") << QStringLiteral("K0001") << QString() << QStringLiteral("Patient") << QString() << QStringLiteral("btnPatientImageImport")
                                      << QStringLiteral("CImageImportDialog") << QStringList();
        // K0002's two traced visits, each with its lateral photo. The tracing
        // of its latest visit lacks the landmarks a simulation needs: the
        // simulation tab (which also opens first when the superimposition
        // tab's group opens) says so and sends the user to trace it, so the
        // tabs are opened on a traced visit by its simulation picture.
        QTest::newRow("superimposition") << QStringLiteral("K0002") << QStringLiteral("VTO/STO_Plan A 2024-09-10")
                                         << QStringLiteral("Superimposition")
                                         << QStringLiteral("visits 2024-09-10 2025-03-05") << QStringLiteral("btnControlSimulationMorphing")
                                         << QStringLiteral("CMorphingDialog") << QStringList();
        // K0002's saved simulation of its first traced visit.
        QTest::newRow("simulation") << QStringLiteral("K0002") << QStringLiteral("VTO/STO_Plan A 2024-09-10") << QStringLiteral("VTOSTO") << QStringLiteral("data set Plan A")
                                    << QStringLiteral("btnControlSimulationMorphing") << QStringLiteral("CVtoStoMorphingDialog") << QStringList();
        // The full-screen presentation of the consult views, closed by its close button.
        QTest::newRow("consult presentation") << QStringLiteral("K0002") << QString() << QStringLiteral("Consult") << QString() << QString()
                                              << QStringLiteral("CPresentationView") << QStringList();
    }

    void windowCycles()
    {
        QFETCH(QString, chartNo);
        QFETCH(QString, thumbnail);
        QFETCH(QString, tab);
        QFETCH(QString, choice);
        QFETCH(QString, button);
        QFETCH(QString, windowClass);
        QFETCH(QStringList, pressed);
        // KALVORA_BENCH_WINDOW names the one window to cycle.
        const QString only = qEnvironmentVariable("KALVORA_BENCH_WINDOW");
        if (!only.isEmpty() && only != QLatin1String(QTest::currentDataTag()))
            QSKIP("another window asked for");
        bool ok = false;
        int cycles = qEnvironmentVariable("KALVORA_BENCH_CYCLES").toInt(&ok);
        if (!ok || cycles < 4)
            cycles = 50;
        const int warmUp = qMin(10, cycles / 4);
        // A message box the tab or the window shows is answered with its
        // first button and fails the run with its text.
        CMessageBoxWatcher boxes;
        // Searched by its chart number: a search that lists several patients
        // may answer after the click and choose its first row. On a loaded
        // machine the list may come late: the user chooses again.
        bool chosen = false;
        for (int attempt = 0; attempt < 3 && !chosen; ++attempt) {
            chosen = m_tabs->choosePatient(chartNo);
            m_tabs->settled(QStringLiteral("Patient"));
            chosen = chosen && apptest::CTabDriver::patientLoadedNow(chartNo);
        }
        QVERIFY2(chosen, qPrintable(chartNo));
        if (!thumbnail.isEmpty()) {
            // Its double-click opens the picture's own tab on its visit.
            QStringList shown;
            QVERIFY2(QTest::qWaitFor([&] { return doubleClickPatientThumbnail(thumbnail, &shown); }, 20000),
                     qPrintable(QStringLiteral("no thumbnail %1 among %2").arg(thumbnail, shown.join(QLatin1Char(',')))));
            QVERIFY(QTest::qWaitFor([&] { return m_tabs->currentPage() != m_tabs->page(QStringLiteral("Patient")); }, 20000));
            m_tabs->settled(QStringLiteral("VTOSTO"));
        }
        QVERIFY2(m_tabs->openTab(tab), qPrintable(tab));
        m_tabs->settled(tab);
        QVERIFY2(m_tabs->currentPage() == m_tabs->page(tab),
                 qPrintable(QStringLiteral("the %1 tab sent the user on; asked: %2").arg(tab, boxes.texts.join(QLatin1String(" | ")))));
        const QString choiceFailed = chooseOnTab(tab, choice);
        QVERIFY2(choiceFailed.isEmpty(), qPrintable(choiceFailed));
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(QStringLiteral("asked on the tab: ") + boxes.texts.join(QLatin1String(" | "))));

        QWidget* opener = nullptr;
        if (!button.isEmpty()) {
            for (QPushButton* candidate : m_tabs->page(tab)->findChildren<QPushButton*>(button))
                if (candidate->isVisible())
                    opener = candidate;
        } else {
            opener = firstTileHost(m_tabs->page(tab));
        }
        QVERIFY2(opener, qPrintable(button.isEmpty() ? QStringLiteral("no views shown") : button));
        QVector<double> memory;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            QTRY_VERIFY_WITH_TIMEOUT(opener->isEnabled(), 30000);
            QString inWindow;
            const bool byEscape = cycle % 2 == 0;
            const QString failed = button.isEmpty()
                ? presentOnce(opener, windowClass)
                : withDialog(windowClass, [opener] { clickLater(opener); },
                             [&](QDialog* dialog) { inWindow = useAndClose(dialog, pressed, byEscape); });
            QVERIFY2(inWindow.isEmpty(), qPrintable(QStringLiteral("cycle %1: %2").arg(cycle + 1).arg(inWindow)));
            QVERIFY2(failed.isEmpty() && boxes.texts.isEmpty(),
                     qPrintable(QStringLiteral("cycle %1: %2; asked: %3")
                                    .arg(cycle + 1).arg(failed, boxes.texts.join(QLatin1String(" | ")))));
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
        QVERIFY2(smokePass() || growth < 0.5, qPrintable(QStringLiteral("%1 grows %2 MB a cycle")
                                                             .arg(QLatin1String(QTest::currentDataTag()))
                                                             .arg(growth, 0, 'f', 3)));
    }

private:
    // In the loaded window: presses the tool buttons of those tool tips (a
    // checkable one left checked), lets it show what they show, closes it as
    // the user does. Says what could not be done.
    static QString useAndClose(QDialog* dialog, const QStringList& pressed, bool byEscape)
    {
        for (const QString& tip : pressed) {
            QAbstractButton* tool = nullptr;
            if (!QTest::qWaitFor([&] { return (tool = toolButton(dialog, tip)) != nullptr; }, 20000))
                return QStringLiteral("no %1 button shown").arg(tip);
            if (!tool->isCheckable() || !tool->isChecked())
                QTest::mouseClick(tool, Qt::LeftButton);
            if (tool->isCheckable() && !tool->isChecked())
                return QStringLiteral("%1 not checked by a click").arg(tip);
        }
        // Left to draw what the buttons showed.
        QTest::qWait(pressed.isEmpty() ? 0 : 1000);
        closeAsUser(dialog, byEscape);
        if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 20000))
            return QStringLiteral("not closed by %1").arg(byEscape ? QStringLiteral("Escape") : QStringLiteral("its close button"));
        return QString();
    }

    // The picture the tab shows has landmarks traced on it.
    bool tracedShown(const QString& tab)
    {
        viewdeck::CView2D* view = shownView(m_tabs->page(tab));
        if (!view)
            return false;
        for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(view->getSelectedImage()))
            if (overlay.type == viewdeck::OverlayLandmark)
                return true;
        return false;
    }

    // Double-clicks the patient tab's picture "<text> <date>"; false when none shows.
    bool doubleClickPatientThumbnail(const QString& thumbnail, QStringList* shown)
    {
        const QString text = thumbnail.section(QLatin1Char(' '), 0, -2);
        const QString date = thumbnail.section(QLatin1Char(' '), -1);
        shown->clear();
        for (QListWidget* list : m_tabs->page(QStringLiteral("Patient"))->findChildren<QListWidget*>())
            for (int i = 0; list->isVisible() && i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                *shown << item->data(Qt::ToolTipRole).toString().remove(QRegularExpression(QStringLiteral("<[^>]*>")));
                if (item->text() == text && item->data(Qt::ToolTipRole).toString().contains(date)) {
                    doubleClickItem(list, item);
                    return true;
                }
            }
        return false;
    }

    // The tab's first visible control of that name.
    template <class T>
    T* shownOnPage(const QString& tab, const char* name)
    {
        for (T* candidate : m_tabs->page(tab)->findChildren<T*>(QLatin1String(name)))
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }

    // Picks `choice` (see windowCycles_data) on the tab as the user does;
    // says what could not be picked.
    QString chooseOnTab(const QString& tab, const QString& choice)
    {
        if (choice.startsWith(QLatin1String("analysis "))) {
            const QString analysis = choice.mid(9);
            QComboBox* visits = shownOnPage<QComboBox>(tab, "cmbControlRecordset");
            if (!visits)
                return QStringLiteral("no visit box shown");
            QStringList offered;
            for (int visit = 0; visit < visits->count(); ++visit) {
                if (visit != visits->currentIndex()) {
                    if (!apptest::chooseInPopup(visits, visit))
                        return QStringLiteral("visit %1 not chosen").arg(visits->itemText(visit));
                    m_tabs->settled(tab);
                }
                QComboBox* box = shownOnPage<QComboBox>(tab, "cmbControlAnalysis");
                for (int i = 0; box && i < box->count(); ++i)
                    offered << visits->itemText(visit) + QLatin1Char('/') + box->itemText(i);
                const int index = box ? box->findText(analysis, Qt::MatchStartsWith) : -1;
                // The chart is opened on a traced picture.
                if (index < 0 || !tracedShown(tab))
                    continue;
                if (index != box->currentIndex()) {
                    if (!apptest::chooseInPopup(box, index))
                        return QStringLiteral("%1 not chosen").arg(analysis);
                    m_tabs->settled(tab);
                }
                return QString();
            }
            return QStringLiteral("no %1 offered on a traced picture: %2").arg(analysis, offered.join(QLatin1Char(',')));
        }
        if (choice.startsWith(QLatin1String("visits "))) {
            const QStringList dates = choice.mid(7).split(QLatin1Char(' '));
            auto* tree = shownOnPage<QTreeWidget>(tab, "trvControlSimulationList");
            if (!tree)
                return QStringLiteral("no data list shown");
            QStringList rows;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                rows << tree->topLevelItem(i)->text(0);
            const QStringList checked = checkRowsOf(tree, dates, [&] { m_tabs->settled(tab); });
            return checked.size() == dates.size() ? QString()
                                                  : QStringLiteral("checked %1 of %2").arg(checked.join(QLatin1Char(',')),
                                                                                            rows.join(QLatin1Char(',')));
        }
        if (choice.startsWith(QLatin1String("data set "))) {
            const QString name = choice.mid(9);
            QComboBox* entries = shownOnPage<QComboBox>(tab, "cmbControlRecordset");
            if (!entries)
                return QStringLiteral("no recordset list shown");
            QStringList offered;
            for (int i = 0; i < entries->count(); ++i) {
                offered << entries->itemText(i);
                if (!entries->itemText(i).startsWith(name))
                    continue;
                if (i != entries->currentIndex() && !apptest::chooseInPopup(entries, i))
                    return QStringLiteral("%1 not chosen").arg(entries->itemText(i));
                m_tabs->settled(tab);
                return QString();
            }
            return QStringLiteral("no %1 offered: %2").arg(name, offered.join(QLatin1Char('|')));
        }
        return choice.isEmpty() ? QString() : QStringLiteral("unknown choice %1").arg(choice);
    }

    // The page's shown views widget, whose Ctrl+Return starts the presentation.
    static viewdeck::CWidget* firstTileHost(QWidget* page)
    {
        for (viewdeck::CWidget* host : page->findChildren<viewdeck::CWidget*>())
            if (host->isVisible() && !host->views().isEmpty())
                return host;
        return nullptr;
    }

    // Ctrl+Return on the first view opens the presentation window, its close
    // button closes it; says what did not happen.
    QString presentOnce(QWidget* opener, const QString& windowClass)
    {
        auto* host = qobject_cast<viewdeck::CWidget*>(opener);
        viewdeck::CView* view = host ? host->views().value(0) : nullptr;
        if (!view)
            return QStringLiteral("no view shown");
        Layout::Tile* tile = view->layoutTile();
        const QPoint centre(int(host->width() * (tile->leftNorm() + tile->rightNorm()) / 2),
                            int(host->height() * (tile->topNorm() + tile->bottomNorm()) / 2));
        // The virtual screen has no window manager to make the main window
        // active again once the full-screen presentation closed: it is made
        // active as one would. Then the view is chosen by a click and the
        // presentation started by its key.
        m_window->raise();
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window.get()))
            return QStringLiteral("the main window is not active");
        QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, centre);
        if (!QTest::qWaitFor([&] { return host->selectedView() == view; }, 3000))
            return QStringLiteral("the first view does not take a click");
        // The key goes where the user's key goes: to the widget with focus.
        const bool focusTaken = QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 3000);
        QWidget* focused = focusTaken ? QApplication::focusWidget() : nullptr;
        QTest::keyClick(focused ? focused : m_window.get(), Qt::Key_Return, Qt::ControlModifier);
        QWidget* shown = nullptr;
        const bool opened = QTest::qWaitFor([&] {
            shown = m_window->findChild<QWidget*>(windowClass);
            return shown && shown->isVisible() && host->window() == shown;
        }, 20000);
        if (!opened)
            return QStringLiteral("%1 did not open (focus on %2 in %3)")
                .arg(windowClass, focused ? QString::fromLatin1(focused->metaObject()->className()) : QStringLiteral("nothing"),
                     focused ? focused->window()->objectName() : QString());
        // Left to show its views, then closed.
        QTest::qWait(1500);
        auto* close = shown->findChild<QAbstractButton*>(QStringLiteral("btnPresentationClose"));
        if (!close || !close->isVisible())
            return QStringLiteral("no close button shown");
        QTest::mouseClick(close, Qt::LeftButton);
        const bool closed = QTest::qWaitFor([&] {
            return !shown->isVisible() && host->window() == m_window.get() && host->isVisible();
        }, 20000);
        return closed ? QString() : QStringLiteral("%1 did not close").arg(windowClass);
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
    // Fifty cycles of a slow window take longer than Qt Test's five minutes a slot.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "3600000");
    // The run names the slot (with a data row after a colon); its verdict goes by the slot's name.
    const QByteArray scenario = argc > 1 ? QByteArray(argv[argc - 1]).split(':').first() : QByteArray("patientSwitchTimed");
    return clinicday::reportVerdict(scenario, QTest::qExec(&bench, argc, argv));
}

#include "bench_patientswitch.moc"
