// Scenarios: the imaging server's replies made hostile (its --hostile-reply
// switch) while the user opens what reads them: the patient search, a
// patient, its visits on the viewer and the analysis tab, the schedule, the
// patient dialog, the chart window and the layouts. Each case restarts the
// stand-in with one switch. The program neither crashes nor hangs: every step
// ends within its wait, the event loop is never held long, nothing drawn is
// NaN or infinite; it shows a bounded result or refuses; the fault log shows
// the injection; with the server sane again the patient loads as before.
// Each case's outcome is printed as a table row ("hostile case:"). A file
// reply without end is refused at the bound of its kind and nothing of it is
// kept for the next visit to read.

#include "appfolders.h"
#include "clinicday.h"
#include "creplybound.h"
#include "cuifxtabpage.h"
#include "analysis/canalysisdata.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "peakresident.h"
#include "data/recordset/crecordsetdata.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVector2D>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

using namespace clinicday;

namespace {

// What the user opens in a case.
enum EOpen { Search, Patient, Viewer, Analysis, Practice, PatientDialog, Chart, LayoutChange };

const QString kVictim = QStringLiteral("K0002");
// Its traced visit: the cephalogram's tag holds landmarks.
const QString kVictimVisit = QStringLiteral("Progress : 2024-09-10");
const QString kVictimCeph = QStringLiteral("20240910_0001.dcm");
// A case of this kind runs with the server sane: what the page shows then.
const QString kUntouched = QStringLiteral("untouched");
const QString kOther = QStringLiteral("K0001");
const QString kOtherVisit = QStringLiteral("Initial : 2024-02-01");
// A step that takes longer than this holds the user: a hang.
constexpr qint64 kStallMs = 20000;
const QStringList kJsonKinds {QStringLiteral("deep-nesting"), QStringLiteral("nulls"), QStringLiteral("wrong-types"),
                              QStringLiteral("huge-strings"), QStringLiteral("huge-arrays"), QStringLiteral("bad-numbers")};

bool finite(double v)
{
    return std::isfinite(v);
}

// The longest time the event loop did not run, while it is watched.
class CStallWatch : public QObject
{
public:
    CStallWatch()
    {
        m_since.start();
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = qMax(m_longest, m_since.restart());
        });
        m_timer.start(50);
    }
    qint64 longest() const { return qMax(m_longest, m_since.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

class TestDayHostileReplies : public CClinicDay
{
    Q_OBJECT

    QString m_told;

    QString current() const
    {
        kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
        return QStringLiteral("%1 with %2 visits")
            .arg(hub.getPatientData()->getPatientInfo().getChartNo())
            .arg(hub.getRecordsetData()->getRecordsets().size());
    }

    // The stand-in restarted with `arguments` and the fault log.
    bool restart(const QStringList& arguments)
    {
        if (!stopServer() && !stopServer())
            return false;
        return startServer(arguments + QStringList {QStringLiteral("--fault-log"), faultLog()});
    }

    // Log lines the program wrote since `from` (bytes) that warn or fail.
    static QStringList loggedSince(qint64 from)
    {
        QFile log(runFolder() + QStringLiteral("/program/log/Logsink.log"));
        QStringList out;
        if (!log.open(QIODevice::ReadOnly) || !log.seek(from))
            return out;
        for (const QByteArray& line : log.readAll().split('\n'))
            if (line.contains("[W][") || line.contains("[E]["))
                out << QString::fromUtf8(line.left(200));
        return out;
    }
    static qint64 logSize()
    {
        return QFileInfo(runFolder() + QStringLiteral("/program/log/Logsink.log")).size();
    }

    // Points of the overlays a view draws that are not finite.
    static QStringList unboundedOverlays(viewdeck::CView2D* view, const QString& picture)
    {
        QStringList out;
        for (const viewdeck::SOverlayInfo& overlay : view ? view->getOverlays(picture) : QVector<viewdeck::SOverlayInfo>()) {
            for (const QVector2D& p : overlay.points)
                if (!finite(p.x()) || !finite(p.y()) || std::abs(p.x()) > 1e7 || std::abs(p.y()) > 1e7) {
                    out << QStringLiteral("%1 at %2,%3").arg(overlay.strName).arg(p.x()).arg(p.y());
                    break;
                }
        }
        return out;
    }

    // What the page shows, in a few words; problems (NaN drawn, a step not done) in `wrong`.
    QString open(EOpen what, QStringList* wrong)
    {
        switch (what) {
        case Search: {
            if (!m_tabs->openTab(QStringLiteral("Patient")))
                return QStringLiteral("no patient tab");
            QWidget* patients = m_tabs->page(QStringLiteral("Patient"));
            auto* edit = patients->findChild<QLineEdit*>(QStringLiteral("edtControlSearch"));
            auto* search = patients->findChild<QPushButton*>(QStringLiteral("btnControlSearch"));
            edit->setText(QStringLiteral("K000"));
            QTest::mouseClick(search, Qt::LeftButton);
            m_tabs->settled(QStringLiteral("Patient"));
            return QStringLiteral("%1 rows listed").arg(patientList()->rowCount());
        }
        case Patient:
            m_tabs->choosePatient(kVictim, QStringLiteral("K000"));
            m_tabs->settled(QStringLiteral("Patient"));
            return current();
        case Viewer:
        case Analysis: {
            const QString tab = what == Viewer ? QStringLiteral("Viewer") : QStringLiteral("Analysis");
            if (!openVisit(tab, kVictim, kVictimVisit))
                return QStringLiteral("%1; the visit is not offered on the %2 tab").arg(current(), tab);
            m_tabs->settled(tab);
            viewdeck::CView2D* view = viewShowing(kVictimCeph, tab);
            *wrong << unboundedOverlays(view, kVictimCeph);
            return view ? QStringLiteral("%1 shows the cephalogram with %2 overlays").arg(tab).arg(view->getOverlays(kVictimCeph).size())
                        : QStringLiteral("%1 shows no cephalogram").arg(tab);
        }
        case Practice:
            m_tabs->shownOnTab(QStringLiteral("Practice"));
            return QStringLiteral("%1 appointments shown").arg(scheduleItems(m_tabs->page(QStringLiteral("Practice"))).size());
        case PatientDialog: {
            if (!m_tabs->choosePatient(kOther, QStringLiteral("K000")))
                return QStringLiteral("%1 not chosen").arg(kOther);
            bool shown = false;
            m_modals->expect([&](QWidget* dialog) {
                if (dialog->objectName() != QLatin1String("CPatientInformationDialog"))
                    return false;
                shown = true;
                qobject_cast<QDialog*>(dialog)->reject();
                return true;
            });
            if (!clickTool(QStringLiteral("Edit Patient")))
                return QStringLiteral("no Edit Patient tool");
            // Whether the dialog came, `shown` says.
            (void)QTest::qWaitFor([&] { return !m_modals->pending(); }, 20000);
            return shown ? QStringLiteral("the patient dialog opened") : QStringLiteral("no patient dialog");
        }
        case Chart: {
            if (!m_tabs->choosePatient(kOther, QStringLiteral("K000")))
                return QStringLiteral("%1 not chosen").arg(kOther);
            m_tabs->settled(QStringLiteral("Patient"));
            int items = 0;
            const QString failed = inChartWindowOf(m_tabs->page(QStringLiteral("Patient")), [&](QDialog* window) {
                for (int kind = 0; kind < 2; ++kind) {
                    QGraphicsView* view = chartView(window, kind);
                    if (!view || !view->scene())
                        continue;
                    for (QGraphicsItem* item : view->scene()->items()) {
                        ++items;
                        const QRectF r = item->sceneBoundingRect();
                        if (!finite(r.x()) || !finite(r.y()) || !finite(r.width()) || !finite(r.height())
                            || std::abs(r.x()) > 1e7 || std::abs(r.y()) > 1e7 || r.width() > 1e7 || r.height() > 1e7)
                            *wrong << QStringLiteral("a chart item drawn at %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                    }
                }
                return QString();
            });
            return failed.isEmpty() ? QStringLiteral("the chart window shows %1 items").arg(items)
                                    : QStringLiteral("chart window: %1").arg(failed);
        }
        case LayoutChange: {
            if (!openViewerOn(kOther, kOtherVisit))
                return QStringLiteral("the viewer did not open on %1").arg(kOther);
            m_tabs->settled(QStringLiteral("Viewer"));
            // The layout dialog's tile of the layout, double-clicked once listed;
            // a dialog that lists none is closed after a while.
            CSteps steps;
            steps.then(QStringLiteral("the layout dialog listing VWR_Frame1x2.lay"), [] {
                QWidget* dialog = activeModal("CLayoutChangeDialog");
                auto* list = dialog ? dialog->findChild<QListWidget*>(QStringLiteral("lstControlLayoutList")) : nullptr;
                QListWidgetItem* tile = itemNamed(list, QStringLiteral("VWR_Frame1x2.lay"));
                if (tile)
                    doubleClickItem(list, tile);
                return tile != nullptr;
            });
            const QString failed = runChangeLayout(steps, 30000);
            while (auto* left = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                left->reject();
                QTest::qWait(200);
            }
            const QStringList tiles = viewerWidget() ? tilesShown(viewerWidget()) : QStringList();
            for (const QString& tile : tiles)
                if (tile.contains(QLatin1String("nan"), Qt::CaseInsensitive) || tile.contains(QLatin1String("inf"), Qt::CaseInsensitive))
                    *wrong << QStringLiteral("a tile at ") + tile;
            return (failed.isEmpty() ? QStringLiteral("chosen; ") : QStringLiteral("not chosen (%1); ").arg(failed.left(80)))
                   + QStringLiteral("tiles: ") + tiles.join(QStringLiteral("; "));
        }
        }
        return QString();
    }

    void addRows(const QString& endpoint, const QString& method, const QString& regex, EOpen what,
                 const QStringList& kinds = kJsonKinds)
    {
        for (const QString& kind : kinds)
            QTest::newRow(qPrintable(endpoint + QLatin1Char(' ') + kind)) << kind << method << regex << int(what);
    }

    void columns()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("regex");
        QTest::addColumn<int>("what");
    }

    void runCase()
    {
        QFETCH(QString, kind);
        QFETCH(QString, method);
        QFETCH(QString, regex);
        QFETCH(int, what);
        // Each case starts on the other patient, as the one before left it.
        const bool untouched = kind == kUntouched;
        QVERIFY(restart(untouched ? QStringList() : QStringList {QStringLiteral("--hostile-reply"), kind, method, regex}));
        const int faultsFrom = faultCount();
        const qint64 logFrom = logSize();
        QStringList wrong;
        QString shown;
        qint64 stall = 0;
        QElapsedTimer took;
        {
            CMessageBoxWatcher answers;
            CStallWatch watch;
            took.start();
            shown = open(EOpen(what), &wrong);
            stall = watch.longest();
            m_told = answers.texts.join(QStringLiteral(" / "));
        }
        int injected = 0;
        for (const QJsonObject& fault : faultsSince(faultsFrom))
            if (fault.value(QStringLiteral("fault")).toString() == QLatin1String("hostile")
                && fault.value(QStringLiteral("kind")).toString() == kind)
                ++injected;
        const QStringList logged = loggedSince(logFrom);
        // The server sane again: the program loads a patient as before. A
        // tag read with its numbers bounded may be stored on leaving the tab:
        // its question is answered too.
        QVERIFY(restart({}));
        QStringList askedAfter;
        bool recovered = false;
        {
            CMessageBoxWatcher answers;
            recovered = m_tabs->choosePatient(kOther, QStringLiteral("K000"));
            m_tabs->settled(QStringLiteral("Patient"));
            askedAfter = answers.texts;
        }
        if (!askedAfter.isEmpty())
            m_told += QStringLiteral(" / on leaving: ") + askedAfter.join(QStringLiteral(" / ")).left(200);
        qInfo().noquote() << QStringLiteral("hostile case: %1 | injected %2 | took %3 s, event loop held at most %4 ms | told: %5 | "
                                            "logged %6 warnings: %7 | shown: %8 | drawn unbounded: %9 | afterwards %10")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()))
                                 .arg(injected)
                                 .arg(took.elapsed() / 1000.0, 0, 'f', 1)
                                 .arg(stall)
                                 .arg(m_told.isEmpty() ? QStringLiteral("nothing") : m_told.left(200))
                                 .arg(logged.size())
                                 .arg(logged.mid(0, 2).join(QStringLiteral(" // ")))
                                 .arg(shown.left(300))
                                 .arg(wrong.isEmpty() ? QStringLiteral("none") : wrong.mid(0, 3).join(QStringLiteral("; ")))
                                 .arg(recovered ? QStringLiteral("loads ") + current() : QStringLiteral("does not load ") + kOther);
        QVERIFY2(injected > 0 || untouched, "the stand-in's fault log shows no injection: the case did not reach the program");
        QVERIFY2(stall < kStallMs, qPrintable(QStringLiteral("the event loop was held %1 ms").arg(stall)));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        QVERIFY2(recovered, "the patient does not load once the server is sane again");
    }

private slots:
    // The patient search and a patient's record, recordsets and image lists.
    void hostilePatientReads_data()
    {
        columns();
        const QString search = QStringLiteral("^/api/v1/x9ds/patientsforconditionp2");
        addRows(QStringLiteral("search"), QStringLiteral("POST"), search, Search, kJsonKinds);
        // The record holds no numbers: no bad-numbers case.
        addRows(QStringLiteral("record"), QStringLiteral("GET"), QStringLiteral("^/api/v1/x9ds/patientsbychartnor2/chartno/K0002$"), Patient,
                kJsonKinds.mid(0, 5));
        addRows(QStringLiteral("recordsets"), QStringLiteral("GET"), QStringLiteral("^/api/v1/zezedor/recordsets/chartno/K0002$"), Patient);
        // The image lists hold no numbers either.
        addRows(QStringLiteral("images"), QStringLiteral("GET"), QStringLiteral("^/api/v1/zezedor/recordsetimages/chartno/K0002/"), Viewer,
                kJsonKinds.mid(0, 5));
    }
    void hostilePatientReads() { runCase(); }

    // The schedule, setting values, analysis definitions and file lists.
    void hostileClinicReads_data()
    {
        columns();
        addRows(QStringLiteral("schedules"), QStringLiteral("GET"), QStringLiteral("^/api/v1/zezedor/schedulesr3/"), Practice);
        // The setting values hold no numbers: no bad-numbers case. The
        // analysis definitions are read once at the program's start, before
        // a case can switch the stand-in.
        addRows(QStringLiteral("setting values"), QStringLiteral("GET"), QStringLiteral("^/api/v1/settings/settingvalues"), PatientDialog,
                kJsonKinds.mid(0, 5));
        // The layout dialog waits for its list a while: two kinds.
        addRows(QStringLiteral("file lists"), QStringLiteral("GET"), QStringLiteral("^/api/v1/fs/sysfilesbytype/"), LayoutChange,
                {QStringLiteral("deep-nesting"), QStringLiteral("huge-arrays")});
    }
    void hostileClinicReads() { runCase(); }

    // Chart files from the server, and tags with bad coordinates (with the
    // untouched tag first, as the page shows it).
    void hostileFiles_data()
    {
        columns();
        const QStringList xmlKinds {QStringLiteral("deep-nesting"), QStringLiteral("entity-expansion"), QStringLiteral("bad-numbers"),
                                    QStringLiteral("bad-coordinates"), QStringLiteral("huge-arrays"), QStringLiteral("huge-strings")};
        addRows(QStringLiteral("chart"), QStringLiteral("GET"), QStringLiteral("/type/CHT/path/"), Chart, xmlKinds);
        const QString tag = QStringLiteral("/path/20240910_0001_rs20240910_1\\.kavrtag$");
        addRows(QStringLiteral("tag in the viewer"), QStringLiteral("GET"), tag, Viewer,
                {kUntouched, QStringLiteral("bad-numbers"), QStringLiteral("bad-coordinates")});
        addRows(QStringLiteral("tag in the analysis tab"), QStringLiteral("GET"), tag, Analysis,
                {kUntouched, QStringLiteral("bad-numbers"), QStringLiteral("bad-coordinates"), QStringLiteral("deep-nesting"), QStringLiteral("entity-expansion"),
                 QStringLiteral("huge-strings")});
    }
    void hostileFiles() { runCase(); }

    // K0002's first cephalogram opened on the viewer while the server sends
    // its tag, or the picture itself, as 2 GiB without a Content-Length. The
    // download is refused at its kind's bound (a tag's megabytes, a picture's
    // gigabyte) and nothing of it stays in the images folder; the process's
    // peak stays far below the reply; with the tag refused the picture
    // still shows and says why. With the server sane again the next visit
    // reads both.
    // The analysis definitions refused as no JSON (each value nested 100000
    // deep) when the program reads them, as it does at its start: the
    // analysis tab says that they could not be read. Read again from the
    // sane server, the tab has them.
    void unreadDefinitionsAreTold()
    {
        kalvora::CAnalysisData* registry = kalvora::CCommonstore::getInstance().getAnalysisData();
        QVERIFY(registry);
        QVERIFY(restart({QStringLiteral("--hostile-reply"), QStringLiteral("deep-nesting"), QStringLiteral("GET"),
                         QStringLiteral("^/api/v1/zezedor/analysesbyallmodalities")}));
        registry->loadAllAnalysisDataFromServer(true);
        QVERIFY(registry->getState() != kalvora::AData::eLoaded);
        QVERIFY(openVisit(QStringLiteral("Analysis"), kVictim, kVictimVisit));
        m_tabs->settled(QStringLiteral("Analysis"));
        viewdeck::CView2D* view = viewShowing(kVictimCeph, QStringLiteral("Analysis"));
        QVERIFY(view);
        const QString told = view->getInfoText(viewdeck::CView::InfoTopCenter);
        QVERIFY2(view->getInfoTextVisible(viewdeck::CView::InfoTopCenter)
                     && told.contains(QLatin1String("analysis definitions could not be read")),
                 qPrintable(told));

        QVERIFY(restart({}));
        QCOMPARE(registry->loadAllAnalysisDataFromServer(true), 0);
        QVERIFY(m_tabs->choosePatient(kOther, QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY(openVisit(QStringLiteral("Analysis"), kVictim, kVictimVisit));
        m_tabs->settled(QStringLiteral("Analysis"));
        view = viewShowing(kVictimCeph, QStringLiteral("Analysis"));
        QVERIFY(view);
        QVERIFY(!view->getInfoText(viewdeck::CView::InfoTopCenter).contains(QLatin1String("analysis definitions")));
        QVERIFY(m_tabs->choosePatient(kOther, QStringLiteral("K000")));
    }

    void oversizedFileReplies_data()
    {
        QTest::addColumn<QString>("regex");
        QTest::addColumn<bool>("pictureShown");
        QTest::newRow("tag") << QStringLiteral("/type/TAG/path/20240305_0001\\.tag$") << true;
        QTest::newRow("picture") << QStringLiteral("/type/IMG/path/20240305_0001\\.dcm$") << false;
    }
    void oversizedFileReplies()
    {
        QFETCH(QString, regex);
        QFETCH(bool, pictureShown);
        const QString ceph = QStringLiteral("20240305_0001.dcm");
        const QString visit = QStringLiteral("Initial : 2024-03-05");
        const QDir images(kalvora::getImagesFolder());
        // Fetched anew in this case, whatever an earlier one left.
        for (const QString& name : {ceph, QStringLiteral("20240305_0001.tag")})
            QFile::remove(images.filePath(name));
        QVERIFY(restart({QStringLiteral("--hostile-reply"), QStringLiteral("oversized"), QStringLiteral("GET"), regex}));
        const int faultsFrom = faultCount();
        QVERIFY(ktest::resetPeakResident());
        const qint64 before = ktest::peakResident();
        QString told;
        {
            CMessageBoxWatcher answers;
            QVERIFY(openVisit(QStringLiteral("Viewer"), kVictim, visit));
            m_tabs->settled(QStringLiteral("Viewer"));
            told = answers.texts.join(QStringLiteral(" / "));
        }
        const qint64 grown = ktest::peakResident() - before;
        int injected = 0;
        for (const QJsonObject& fault : faultsSince(faultsFrom))
            injected += fault.value(QStringLiteral("kind")).toString() == QLatin1String("oversized") ? 1 : 0;
        QStringList kept;
        for (QDirIterator it(images.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QFileInfo file(it.next());
            if (file.size() > kprestclient::CReplyBound::kDocumentBytes)
                kept << QStringLiteral("%1 (%2 bytes)").arg(file.fileName(), QString::number(file.size()));
        }
        viewdeck::CView2D* view = viewShowing(ceph);
        qInfo().noquote() << QStringLiteral("oversized case: %1 | injected %2 | peak grew %3 MB | told: %4 | picture %5")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()), QString::number(injected),
                                      QString::number(grown >> 20), told.isEmpty() ? QStringLiteral("nothing") : told,
                                      view ? QStringLiteral("shown: ") + view->getInfoText(viewdeck::CView::InfoTopCenter)
                                           : QStringLiteral("not shown"));
        QVERIFY2(injected > 0, "the stand-in's fault log shows no oversized reply");
        QVERIFY2(kept.isEmpty(), qPrintable(kept.join(QStringLiteral(", "))));
        QVERIFY2(grown < 384 * 1024 * 1024, qPrintable(QStringLiteral("peak grew by %1 MB").arg(grown >> 20)));
        QCOMPARE(view != nullptr, pictureShown);
        if (view)
            QVERIFY2(view->getInfoText(viewdeck::CView::InfoTopCenter).contains(QLatin1String("could not be read from the server")),
                     qPrintable(view->getInfoText(viewdeck::CView::InfoTopCenter)));

        QVERIFY(restart({}));
        QVERIFY(m_tabs->choosePatient(kOther, QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY(openVisit(QStringLiteral("Viewer"), kVictim, visit));
        m_tabs->settled(QStringLiteral("Viewer"));
        view = viewShowing(ceph);
        QVERIFY2(view, "the picture does not show once the server is sane again");
        QVERIFY2(!view->getInfoTextVisible(viewdeck::CView::InfoTopCenter)
                     || !view->getInfoText(viewdeck::CView::InfoTopCenter).contains(QLatin1String("could not be read")),
                 qPrintable(view->getInfoText(viewdeck::CView::InfoTopCenter)));
        QVERIFY(QFileInfo(images.filePath(QStringLiteral("20240305_0001.tag"))).size() < kprestclient::CReplyBound::kDocumentBytes);
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayHostileReplies)

#include "day_hostile_replies.moc"
