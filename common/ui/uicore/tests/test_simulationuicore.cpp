// The shared simulation UI core through a small concrete core: the server's
// control points and soft-tissue ratios, the simulation entry loading with
// its wait, the view tools through the tool bar, captures stored in the
// recordset, the patient information box and its menu, and the print preview.

#include "aplugin.h"
#include "ccaptureoverlaywidget.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "csimulationuicore.h"
#include "ctestenvironment.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"
#include "cvtostomovement.h"
#include "data/recordset/crecordsetdata.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "view/cview2d.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace kalvora;

namespace {

// Minimal concrete plugin: both overrides answer false, which is enough to create one on the stack
// and hand its address to a core's constructor.
class CProbePlugin : public APlugin
{
    Q_OBJECT
public:
    bool isBusy() override { return false; }
    bool showMainMenu(QWidget*) override { return false; }
};

// Inherits the base constructors and supplies the page building. What the tests exercise
// otherwise, such as loading, tools, captures and printing, runs in CSimulationUICore itself.
class CProbeCore : public CSimulationUICore
{
    Q_OBJECT
public:
    using CSimulationUICore::CSimulationUICore;
    QStringList analysisCalls;

    // Builds the page in the order its parts depend on each other and returns it without a parent,
    // so the caller has to delete it; STab does so through its scoped pointer. Tests that need
    // only the loaded lists create a core without calling this.
    CUIFXTabPage* createTabPage() override
    {
        // Has to come first: m_pViewWidget is handed to the workspace further down and is reached
        // through viewWidget() by the tests.
        createViewWidget();
        m_pTabPage = new CUIFXTabPage(nullptr);
        m_pToolBar = new CSimulationToolBar(this, m_pTabPage, 1);
        m_pToolBar->setFullSet(true);
        m_pToolBar->initialize(this, 1);
        m_pTabPage->setToolBar(m_pToolBar);
        m_pWorkspace = new CUIFXWorkspace(m_pTabPage);
        m_pWorkspace->setWidget(m_pViewWidget);
        m_pTabPage->setWorkspace(m_pWorkspace);
        return m_pTabPage;
    }
    void slotClickedAnalysis(bool bChecked) override { analysisCalls << QString::number(bChecked ? 1 : 0); }
};

// One core shown in a real window, for tests that need views, tool bar or cursor. The plugin is
// declared before the core because members are initialized in declaration order and the core's
// initializer takes the plugin's address.
struct STab
{
    CProbePlugin plugin;
    CProbeCore* core;
    QScopedPointer<CUIFXTabPage> page;
    STab()
        : core(new CProbeCore(&plugin))
    {
        page.reset(core->createTabPage());
        page->resize(1000, 700);
        page->show();
        // Geometry, visibility and rendering are checked by the tests later, so the window has to
        // be on screen before the layout is applied.
        QVERIFY(QTest::qWaitForWindowExposed(page.data()));
        core->setDefaultLayout();
        // The layout may create its view only once events are processed. view() answers null until
        // then, and polling it here lets the tests use the view without a check of their own.
        QTRY_VERIFY(view());
    }
    // The body runs before any member is destroyed, so the page and the tool bar built on the core
    // go while the core and the plugin still exist.
    ~STab() { page.reset(); }
    // value(0) gives null for an empty list and qobject_cast passes null on, so this can be called
    // before there is any view. A first view that is not a CView2D gives null as well.
    viewdeck::CView2D* view() const
    {
        return qobject_cast<viewdeck::CView2D*>(core->viewWidget()->views().value(0));
    }
    // The tool-bar button as a user presses it.
    void press(int id)
    {
        QAction* action = core->toolBar()->getFirstToolBar()->findAction(id);
        QVERIFY(action);
        // trigger() toggles a checkable action and emits its signals, so the whole path from
        // button to core slot runs, and a second press of the same id would uncheck the tool.
        action->trigger();
    }
    // Puts a picture made in memory into the first view; "picture.png" is just the name the view
    // holds it under. The wait for a selected image matters because the patient box and the
    // printing tests work on the picture right afterwards.
    void showPicture(const QSize& size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        viewdeck::SImageFileInfo info;
        info.strFileName = QStringLiteral("picture.png");
        info.strModality = QStringLiteral("Cephalo_Lateral");
        view()->addImage(info, picture);
        QTRY_VERIFY(!view()->getSelectedImage().isEmpty());
    }
};

// Counts what the server holds, not what this process remembers: the image list of the recordset
// is loaded again before counting. Polling this function therefore sends a request on each round.
int countCaptured(CRecordsetData* data, const SRecordsetKey& key)
{
    data->loadRecordsetImagesFromServer(key);
    int count = 0;
    for (const CRecordsetImage& image : data->getRecordsetImages(key))
        count += image.getModality() == QLatin1String("Captured") ? 1 : 0;
    return count;
}

} // namespace

// The server and its data live as long as the class, while each test builds its own hub and core.
// Captures stored by one test are still there for the next, which is why counts are compared with
// a value taken beforehand.
class TestSimulationUICore : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    QString m_token;

    // Sets the same chart number in the patient data and the recordset data, then loads. The chart
    // number has to be set before the load, and callers read getRecordsets() straight afterwards
    // without waiting.
    void loadPatient(CHubFixture& hub)
    {
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0001"));
        hub.patients()->setPatientInfo(patient);
        hub.recordsets()->setChartNo(QStringLiteral("K0001"));
        hub.recordsets()->loadRecordsetsFromServer();
    }

private slots:
    void initTestCase()
    {
        // When a check in initTestCase fails, Qt Test runs none of the test functions, so a server
        // that did not start is reported once with its own error text.
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        m_token = m_standin.requestClientToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    // Both lists arrive in the server's order; a reload replaces them in
    // place, so a movement model given the lists earlier sees the new ones.
    void controlPointsAndSettingsFromTheServer()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        CProbePlugin plugin;
        CProbeCore core(&plugin);
        CVtoStoMovement movement;
        // The model gets the addresses before anything is loaded. findControlPoint() further down
        // can succeed only if the loads fill these same two objects.
        movement.setControlPoints(&core.controlPoints());
        movement.setSettings(&core.vtoStoSettings());
        CLogCapture log({QStringLiteral("VTOSTO")});
        core.loadControlPoints();
        core.loadVtoStoSettings();
        // The loads may return before the replies are in; QTRY_COMPARE keeps the event loop
        // running until the sizes match or its time runs out.
        QTRY_COMPARE(core.controlPoints().size(), 3);
        QTRY_COMPARE(core.vtoStoSettings().size(), 9);
        QCOMPARE(core.controlPoints().at(0).controlPointLandmarkName, QStringLiteral("Maxilla 1 crown"));
        QCOMPARE(core.controlPoints().at(2).affectedLandmarks.size(), 8);
        QCOMPARE(core.vtoStoSettings().at(0).className, QStringLiteral("Class I"));
        QCOMPARE(core.vtoStoSettings().at(0).softTissueLandmarkMovements.at(0).name, QStringLiteral("Labrale superior"));
        QVERIFY(log.contains(QStringLiteral("load VTOSTO Settings")));
        QCOMPARE(movement.findControlPoint(QStringLiteral("Mandible 1 crown")).rotateCenterLandmarkName, QStringLiteral("Mandible 1 root"));
        // The address is remembered across a second load. A list created anew would leave the
        // movement model with a stale pointer, and a reload that appended would give 6 entries
        // instead of 3.
        const QVector<SVTOSTOControlPoint>* before = &core.controlPoints();
        core.loadControlPoints();
        // A fixed wait, because nothing observable changes: the size is 3 before and after the
        // reload, so a polling check would pass before the reply had arrived.
        QTest::qWait(300);
        QCOMPARE(&core.controlPoints(), before);
        QCOMPARE(core.controlPoints().size(), 3);
    }

    // A refused send and a failed reply leave the lists as they were and only log.
    void failedLoadsKeepTheLists_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("warning");
        // The transport succeeds, hence NetworkError (0), and the refusal is in the body. The body
        // also carries an empty list, so a core that took it over would drop from 3 control points
        // to 0.
        QTest::newRow("error code in the reply")
            << 200 << QByteArray("{\"errorCode\":7,\"vtostoControlPoints\":[]}")
            << "CGetVTOSTOControlPoints : QNetworkReply::NetworkError (0), Quellar Response Error Code (7)";
        // Qt reports HTTP status 500 as QNetworkReply::InternalServerError, whose number is 401.
        // The error code 3 in the body does not show in the expected text.
        QTest::newRow("server error") << 500 << QByteArray("{\"errorCode\":3}")
                                      << "CGetVTOSTOControlPoints : QNetworkReply::NetworkError (401)";
    }
    void failedLoadsKeepTheLists()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, warning);
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(m_standin.baseUrl(), m_token);
        CProbePlugin plugin;
        CProbeCore core(&plugin);
        // A successful load comes first, so that there are 3 entries which the failing load could
        // lose.
        core.loadControlPoints();
        QTRY_COMPARE(core.controlPoints().size(), 3);
        // From here the same client talks to the recording server, which has exactly one scripted
        // reply queued for the next load.
        hub.client().setBaseUrl(server.baseUrl());
        server.enqueueBytes(status, body, "application/json");
        CLogCapture log({QStringLiteral("VTOSTO")});
        core.loadControlPoints();
        // The list is meant to stay unchanged, so the log line is the only sign that the failed
        // reply has been handled; waiting for it keeps the size check from running too early.
        QTRY_VERIFY2(log.lines().join('\n').contains(warning), qPrintable(log.lines().join('\n')));
        QCOMPARE(core.controlPoints().size(), 3);

        // Without a client nothing can be sent.
        CCommonstore::getInstance().setHttpClient(nullptr);
        log.clear();
        core.loadControlPoints();
        core.loadVtoStoSettings();
        // Checked without polling: a load that has no client to send with must log its failure
        // before it returns.
        QVERIFY(log.contains(QStringLiteral("Failed to load control points.")));
        QVERIFY(log.contains(QStringLiteral("Failed to load VTOSTO settings.")));
        QCOMPARE(core.controlPoints().size(), 3);
    }

    // Every recordset's entry list is awaited under the wait cursor; reports
    // of other or repeated keys change nothing; no recordsets end at once; a
    // list that never reports ends the wait after the request time-out.
    void simulationEntriesAreAwaited()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        STab tab;
        QSignalSpy done(tab.core, &CSimulationUICore::signalVTODataListLoadingCompleted);
        // The test makes this connection itself, so that it can cut it later and deliver the
        // reports by hand in an order it controls.
        QObject::connect(hub.recordsets(), &CRecordsetData::signalVTOSTODataListUpdated, tab.core,
                         &CSimulationUICore::slotRecordsetVTOSTOUpdated);

        // No recordsets: done at once.
        tab.core->loadVtoData();
        // loadPatient() has not run yet, so there is nothing to wait for and the completion signal
        // has to be out by the time loadVtoData() returns.
        QCOMPARE(done.count(), 1);
        // Qt sets WA_SetCursor while a widget has a cursor of its own and clears it with
        // unsetCursor(), so this shows whether the wait cursor is still on.
        QVERIFY(!tab.core->mainWidget()->testAttribute(Qt::WA_SetCursor));

        loadPatient(hub);
        const QVector<CRecordset> recordsets = hub.recordsets()->getRecordsets();
        // At least two are needed: after the first one has reported, another must still be missing
        // for the wait to go on.
        QVERIFY(recordsets.size() >= 2);
        tab.core->loadVtoData();
        QTRY_COMPARE(done.count(), 2);
        QVERIFY(!tab.core->isLoadingVtoData());
        QVERIFY(!tab.core->mainWidget()->testAttribute(Qt::WA_SetCursor));

        // Reports counted by key, once each, while the lists are being
        // fetched (the loader waits in its own event loop); the lists that
        // never report end the wait after the request time-out.
        QObject::disconnect(hub.recordsets(), nullptr, tab.core, nullptr);
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        // This object takes the hub's place in the common store. Its recordsets are loaded while
        // the client still points to the imaging server; only the requests made after setBaseUrl()
        // below go unanswered.
        CRecordsetData fresh(&hub.client());
        CCommonstore::getInstance().setRecordsetData(&fresh);
        fresh.setChartNo(QStringLiteral("K0001"));
        fresh.loadRecordsetsFromServer();
        QCOMPARE(fresh.getRecordsets().size(), recordsets.size());
        server.setResponder([](const ktest::SRecordedRequest&) {
            ktest::SScriptedReply silent;
            silent.silent = true;
            return silent;
        });
        hub.client().setBaseUrl(server.baseUrl());
        const SRecordsetKey first = recordsets.at(0).getRecordsetKey();
        // A failing QVERIFY inside the lambda leaves just the lambda. The flag, set on its last
        // line, proves to the test function that it ran through to the end.
        bool checked = false;
        CLogCapture log({QStringLiteral("VTOSTO")});
        // Queued before loadVtoData() is called, so it fires inside the event loop in which that
        // call waits. This is the way to look at the core and send it reports during the wait.
        QTimer::singleShot(0, tab.core, [&] {
            QVERIFY(tab.core->isLoadingVtoData());
            QVERIFY(tab.core->mainWidget()->testAttribute(Qt::WA_SetCursor));
            // Three reports, of which one counts: the first key is new, the second repeats it, and
            // the 1999 key belongs to no recordset. One report fewer than all recordsets need
            // leaves the loading state on and the signal count at 2.
            tab.core->slotRecordsetVTOSTOUpdated(QStringLiteral("K0001"), first);
            tab.core->slotRecordsetVTOSTOUpdated(QStringLiteral("K0001"), first);
            tab.core->slotRecordsetVTOSTOUpdated(QStringLiteral("K0001"), SRecordsetKey(QDate(1999, 1, 1), 9));
            QCOMPARE(done.count(), 2);
            QVERIFY(tab.core->isLoadingVtoData());
            // A nested call returns at once.
            log.clear();
            tab.core->loadVtoData();
            QVERIFY(!log.contains(QStringLiteral("loadVtoData")));
            checked = true;
        });
        tab.core->loadVtoData();
        // The end comes from the request time-out, which can take longer than the five seconds
        // QTRY_VERIFY allows by default, so up to 20 seconds are given.
        QTRY_VERIFY_WITH_TIMEOUT(done.count() == 3, 20000);
        QVERIFY(checked);
        QVERIFY(!tab.core->isLoadingVtoData());
        QVERIFY(!tab.core->mainWidget()->testAttribute(Qt::WA_SetCursor));
        // Only the first key was reported, so all but one are missing: with 3 recordsets the line
        // would say 2.
        QVERIFY(log.contains(QStringLiteral("loadVtoData : %1 recordset(s) did not report in time")
                                 .arg(recordsets.size() - 1)));
        // The store still points to the local object, which is destroyed when this function
        // returns; the hub's own data has to be back in place before that.
        CCommonstore::getInstance().setRecordsetData(hub.recordsets());
    }

    // Tool-bar events: the logged names, a right press releases zoom or
    // panning, and with a capture button checked every button.
    void toolsThroughTheToolBar()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        STab tab;
        CSimulationToolBar* bar = tab.core->toolBar();
        CLogCapture log({QStringLiteral("VTOSTO")});
        tab.press(CSimulationUICore::eBtnZoom);
        QVERIFY(bar->isButtonChecked(CSimulationUICore::eBtnZoom));
        QCOMPARE(bar->getCheckedButton(), int(CSimulationUICore::eBtnZoom));
        QVERIFY(log.contains(QStringLiteral("Zoom")));
        QVERIFY(log.contains(QStringLiteral("slotZooming(1)")));
        viewdeck::SMouseEventData left;
        left.eventType = 2;
        left.button = 1;
        tab.core->slotMouseEventOnView(tab.view(), left);
        QVERIFY(bar->isButtonChecked(CSimulationUICore::eBtnZoom));
        // Copied from the left press so that the two events differ in the button alone. Zoom stays
        // checked after button 1 and is released by button 2, after which no button is checked and
        // getCheckedButton() gives -1.
        viewdeck::SMouseEventData right = left;
        right.button = 2;
        tab.core->slotMouseEventOnView(tab.view(), right);
        QVERIFY(!bar->isButtonChecked(CSimulationUICore::eBtnZoom));
        QCOMPARE(bar->getCheckedButton(), -1);

        tab.press(CSimulationUICore::eBtnPanning);
        tab.press(CSimulationUICore::eBtnCaptureRegion);
        // Pressing the region capture released panning, so the right press that follows meets the
        // capture as the only checked tool of the two.
        QVERIFY(!bar->isButtonChecked(CSimulationUICore::eBtnPanning));
        QVERIFY(bar->isButtonChecked(CSimulationUICore::eBtnCaptureRegion));
        QVERIFY(tab.core->captureOverlay() && tab.core->captureOverlay()->isVisible());
        tab.core->slotMouseEventOnView(tab.view(), right);
        QVERIFY(!bar->isButtonChecked(CSimulationUICore::eBtnCaptureRegion));
        // Unchecking the region capture only hides the overlay.
        QVERIFY(!tab.core->captureOverlay()->isVisible());

        QSignalSpy reset(tab.core, &CSimulationUICore::signalResetViewCompleted);
        // Clears the lines of the earlier presses, so that both messages looked for below stem
        // from this one.
        log.clear();
        tab.press(CSimulationUICore::eBtnResetView);
        QCOMPARE(reset.count(), 1);
        QVERIFY(log.contains(QStringLiteral("Reset View")));
        QVERIFY(log.contains(QStringLiteral("slotResetView(0)")));
    }

    // The rubber band's crop follows the view scale and the centred picture;
    // the capture is cut at twice the size and stored as "Captured".
    void rubberBandCaptureIsStored()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        loadPatient(hub);
        const CRecordset recordset = hub.recordsets()->getRecordsets().value(0);
        const SRecordsetKey key = recordset.getRecordsetKey();
        // Taken before the capture, because earlier runs of other tests may have left "Captured"
        // images in the same recordset.
        const int before = countCaptured(hub.recordsets(), key);
        STab tab;
        // Tells the core which recordset receives the capture; the count below is taken for the
        // same key.
        tab.core->setCurrentRecordsetKey(key);
        viewdeck::CView2D* view = tab.view();
        const float s = view->scale(QString());
        tab.core->slotRubberbandRegionSelected(view, QRect(10, 20, 30, 40));
        CCaptureOverlayWidget* overlay = tab.core->captureOverlay();
        QVERIFY(overlay && overlay->isVisible());
        // The selection is scaled by the view and each number rounded on its own. With a scale of
        // 2, (10, 20, 30, 40) becomes (20, 40, 60, 80), and the stored picture then measures 120 x
        // 160.
        const QRect crop(qRound(10 * s), qRound(20 * s), qRound(30 * s), qRound(40 * s));
        // The frame marks the crop where the view shows it in the workspace.
        const QRect host = tab.core->viewWidget()->geometry();
        const int b = int(view->borderThickness());
        QCOMPARE(overlay->selectionFrame()->size(), crop.size());
        // The frame's corner is taken from overlay coordinates to those of the overlay's parent,
        // then compared with the crop moved by the view widget's position and the border. A crop
        // at (20, 40), a widget at (0, 0) and a border of 2 give (22, 42).
        QCOMPARE(overlay->mapToParent(overlay->selectionFrame()->geometry().topLeft()),
                 QPoint(crop.x() + host.x() + b, crop.y() + host.y() + b));
        emit overlay->signalCapture(true);
        QVERIFY(!overlay->isVisible());
        // Polled for up to 20 seconds, since the picture first has to be uploaded and registered
        // before the reloaded list shows it.
        QTRY_COMPARE_WITH_TIMEOUT(countCaptured(hub.recordsets(), key), before + 1, 20000);
        QVector<CRecordsetImage> images = hub.recordsets()->getRecordsetImages(key);
        QImage stored;
        for (CRecordsetImage image : images) {
            if (image.getModality() == QLatin1String("Captured"))
                stored = image.getImage(false);
        }
        QCOMPARE(stored.size(), crop.size() * 2);

        // The whole view frame too.
        tab.core->slotDoCaptureViewFrame();
        QTRY_COMPARE_WITH_TIMEOUT(countCaptured(hub.recordsets(), key), before + 2, 20000);
    }

    // The patient box: at (100, 100) and then placed by the view, or kept
    // where it was; only a type-14 overlay has the "Delete" menu.
    void patientInformationBox()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        loadPatient(hub);
        STab tab;
        tab.showPicture(QSize(400, 300));
        viewdeck::CView2D* view = tab.view();
        // First the explicit position: the box has to stand at (30, 40) as given. The button press
        // further down leaves the placing to the core, so the point must then differ.
        tab.core->slotImageInfo(QVector2D(30, 40), true);
        QCOMPARE(tab.core->patientInfoImage(), view->getSelectedImage());
        viewdeck::SOverlayInfo box = view->getOverlay(QStringLiteral("PatientInfoOverlay"));
        QCOMPARE(box.type, viewdeck::OverlayTextInfo);
        QCOMPARE(box.points.value(0), QVector2D(30, 40));
        tab.press(CSimulationUICore::eBtnImageInfo);
        box = view->getOverlay(QStringLiteral("PatientInfoOverlay"));
        QCOMPARE(box.points.size(), 1);
        QVERIFY(box.points.value(0) != QVector2D(30, 40));
        // The box has been shown twice by now. Counting by name shows that the second time
        // replaced the first overlay and did not add another.
        int boxes = 0;
        for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(QString()))
            boxes += overlay.strName == QLatin1String("PatientInfoOverlay") ? 1 : 0;
        QCOMPARE(boxes, 1);

        viewdeck::SOverlayInfo measurement;
        measurement.type = viewdeck::OverlaySingleLength;
        QStringList menus;
        // A context menu runs its own event loop and would hold the slot until someone closes it.
        // The timer keeps firing in that loop, notes the menu as "name:entries" and closes it,
        // which lets the call return.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&menus] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                QStringList texts;
                for (QAction* action : menu->actions())
                    texts << action->text();
                menus << menu->objectName() + QLatin1Char(':') + texts.join(QLatin1Char(','));
                menu->close();
            }
        });
        poll.start(20);
        tab.core->slotRequestOverlayContextMenu(view, measurement, QVector2D(50, 50));
        // The measurement overlay is of another type, so no popup may have been seen; the same
        // request with the patient box then yields exactly one menu.
        QVERIFY(menus.isEmpty());
        tab.core->slotRequestOverlayContextMenu(view, box, QVector2D(50, 50));
        QCOMPARE(menus, QStringList({"ContextMenu:Delete"}));
    }

    // The preview keeps the picture's aspect ratio: 2000 x 1000 into a
    // square page fills the top half, checked on the rendered PDF.
    void printPreviewKeepsTheAspectRatio()
    {
        QTemporaryDir dir;
        const QString pdf = dir.path() + QStringLiteral("/preview.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // A square page without margins makes the result easy to predict: a picture twice as wide
        // as high takes the full width and half the height.
        printer.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Millimeter));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QImage picture(2000, 1000, QImage::Format_RGB32);
        picture.fill(Qt::black);
        const QRect target = CSimulationUICore::paintPrintPreview(&printer, picture);
        QCOMPARE(target.topLeft(), QPoint(0, 0));
        // One unit of rounding is allowed: a width of 4723 has no exact half, and both 2361 and
        // 2362 are off by 1 when doubled.
        QVERIFY(qAbs(target.width() - 2 * target.height()) <= 1);
        QVERIFY(QFile::exists(pdf));
        QProcess render;
        // At 20 dots per inch a 100 mm page comes out about 79 pixels wide. With -singlefile the
        // tool adds no page number, so the output is page.png.
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                                                  QStringLiteral("-singlefile"), pdf, dir.path() + "/page"});
        // Also false when the program cannot be started, so pdftoppm has to be installed where
        // this test runs.
        QVERIFY(render.waitForFinished(30000));
        const QImage page(dir.path() + QStringLiteral("/page.png"));
        QVERIFY(!page.isNull());
        const int w = page.width();
        const int h = page.height();
        // On a page of 79 x 79 the samples are (39, 19) in the black upper half, (39, 59) on the
        // white paper below it, and (7, 32) near the left edge, just above where the picture ends.
        QCOMPARE(qGray(page.pixel(w / 2, h / 4)), 0);
        QCOMPARE(qGray(page.pixel(w / 2, h * 3 / 4)), 255);
        QCOMPARE(qGray(page.pixel(w / 10, h / 2 - h / 10)), 0);
    }

    // Printing from the tool bar renders the view and runs the preview.
    void printFromTheToolBar()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        loadPatient(hub);
        STab tab;
        tab.showPicture(QSize(400, 200));
        kpquellarclient::x9ds::SAccountInfo user; // printing needs the export right
        user.bDataExport = true;
        user.strAccountName = QStringLiteral("clerk");
        hub.account()->setLoginedUser(user);
        // The preview is modal and the button press returns only when it is closed, so the handler
        // has to be registered before the press.
        CModalDriver driver;
        bool shown = false;
        driver.expect([&shown](QWidget* widget) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(widget);
            if (!preview)
                return false;
            shown = true;
            preview->reject();
            return true;
        });
        CLogCapture log({QStringLiteral("VTOSTO")});
        tab.press(CSimulationUICore::eBtnPrint);
        QVERIFY(shown);
        QVERIFY(!tab.core->lastPrintImage().isNull());
        QVERIFY(log.contains(QStringLiteral("Start printer dialog")));
        // reject() closes the dialog with QDialog::Rejected, which is 0 and appears as the exit
        // code in the log.
        QVERIFY(log.contains(QStringLiteral("Print dialog exit code: 0")));
    }

    // The print of a window of 1280 x 800 and of one of 1920 x 1080: the
    // recordset line at the top is as high against the picture's width in
    // both, and its yellow reads at 4.5:1 on its box (the box translucent on
    // screen, on paper over white).
    void printedRecordsetLineKeepsItsSize()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        loadPatient(hub);
        kpquellarclient::x9ds::SAccountInfo user; // printing needs the export right
        user.bDataExport = true;
        user.strAccountName = QStringLiteral("clerk");
        hub.account()->setLoginedUser(user);
        // Keyed by the page width and sorted by it, so first() is the 1000 wide page and last()
        // the 1640 wide one when the two are compared at the end.
        QMap<int, double> shares;
        for (const QSize size : {QSize(1000, 700), QSize(1640, 960)}) {
            // A new page and core for each size, so that nothing laid out for the first size
            // carries over into the second.
            STab tab;
            tab.page->resize(size);
            tab.showPicture(QSize(800, 600));
            tab.view()->setInfoText(viewdeck::CView::InfoTopCenter, QStringLiteral("2024-03-05 Lateral"));
            tab.view()->setInfoVisible(viewdeck::CView::InfoTopCenter, true);
            CModalDriver driver;
            driver.expect([](QWidget* widget) {
                auto* preview = qobject_cast<QPrintPreviewDialog*>(widget);
                if (preview)
                    preview->reject();
                return preview != nullptr;
            });
            tab.press(CSimulationUICore::eBtnPrint);
            const QImage printed = tab.core->lastPrintImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY(!printed.isNull());
            // The line's yellow glyphs at the top centre, and the colour around them.
            const auto yellow = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 90; };
            QRect glyphs;
            // Searches only the middle half of the top quarter, where the line is expected. In a
            // print of 800 x 600 that is x from 200 to 599 and y from 0 to 149.
            for (int y = 0; y < printed.height() / 4; ++y) {
                for (int x = printed.width() / 4; x < printed.width() * 3 / 4; ++x) {
                    // Uniting one-pixel rectangles grows the box that encloses all yellow pixels.
                    // It starts empty and stays so when none is found, which the check below
                    // reports.
                    if (yellow(printed.pixel(x, y)))
                        glyphs |= QRect(x, y, 1, 1);
                }
            }
            QVERIFY2(!glyphs.isEmpty(), "the print shows no recordset line");
            shares.insert(size.width(), double(glyphs.height()) / printed.width());
            QHash<QRgb, int> around;
            // A margin of 6 pixels around the glyphs, cut to the picture so that pixel() is not
            // asked for positions outside it when the line sits at the edge.
            const QRect ring = glyphs.adjusted(-6, -6, 6, 6) & printed.rect();
            for (int y = ring.top(); y <= ring.bottom(); ++y) {
                for (int x = ring.left(); x <= ring.right(); ++x) {
                    if (!glyphs.contains(x, y))
                        ++around[printed.pixel(x, y)];
                }
            }
            // Picks the most frequent colour of the ring. value() gives 0 for a colour that was
            // not counted, so the first entry always beats the starting value; on a tie the one
            // met first stays.
            QRgb ground = 0;
            for (auto it = around.cbegin(); it != around.cend(); ++it) {
                if (it.value() > around.value(ground))
                    ground = it.key();
            }
            // Relative luminance as WCAG defines it: each sRGB channel is made linear and then
            // weighted. Pure yellow gives 0.2126 + 0.7152 = 0.9278.
            const auto luminance = [](QRgb p) {
                const auto channel = [](int c) {
                    const double v = c / 255.0;
                    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
                };
                return 0.2126 * channel(qRed(p)) + 0.7152 * channel(qGreen(p)) + 0.0722 * channel(qBlue(p));
            };
            const double a = luminance(qRgb(255, 255, 0));
            const double b = luminance(ground);
            // Dividing the lighter by the darker keeps the ratio at 1 or above whichever the
            // ground is. Yellow on black gives 0.9778 / 0.05, about 19.6; yellow on white gives
            // 1.05 / 0.9778, about 1.07, and would fail.
            const double contrast = (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1x%2: the recordset line at %3:1 on %4")
                                                     .arg(size.width())
                                                     .arg(size.height())
                                                     .arg(contrast, 0, 'f', 2)
                                                     .arg(QColor(ground).name())));
        }
        // Up to 5 percent of difference is allowed for whole-pixel glyph heights. Shares of 0.0200
        // and 0.0205 differ by about 2.4 percent and pass; 0.020 and 0.022 differ by about 9 and
        // fail.
        QVERIFY2(qAbs(shares.first() / shares.last() - 1) < 0.05,
                 qPrintable(QStringLiteral("the line %1 of the picture's width at 1280 x 800, %2 at 1920 x 1080")
                                .arg(shares.first())
                                .arg(shares.last())));
    }
};

// The classes with Q_OBJECT are defined in this .cpp, so the moc output has to be included here,
// after their definitions, for the test to link.
KALVORA_TEST_MAIN(TestSimulationUICore)
#include "test_simulationuicore.moc"
