// The shared viewer-analysis UI core, driven through a small concrete core
// on the demo clinic of the imaging server stand-in.

#include "aplugin.h"
#include "ccaptureoverlaywidget.h"
#include "ccontrolitemimage.h"
#include "cmagnifierwidget.h"
#include "cpointertooldialog.h"
#include "creferencetooldialog.h"
#include "ccontrolitemrecordset.h"
#include "cimagingserverstandin.h"
#include "crecordsetimagelistwidgetitem.h"
#include "ctagbridge.h"
#include "dicom/dicomimagefile.h"
#include "ctestenvironment.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"
#include "controller/cviewcontroller2d.h"
#include "cvieweranalysisuicore.h"
#include "layout/clayout.h"
#include "layout/tile.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "tag/ctaginfo.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QQuickItem>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <functional>

using namespace kalvora;

namespace {

// Both files belong to the recordset of 1 February 2024 that SHub::first() returns. The names have
// to match the demo data, because views report their images by file name.
const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QString kPhoto = QStringLiteral("20240201_0002.jpg");

// Besides filling in the two overrides, this object is the core's parent and the sender of
// signalSetTabBarEnable, which a test spies on.
class CProbePlugin : public APlugin
{
    Q_OBJECT
public:
    bool isBusy() override { return false; }
    bool showMainMenu(QWidget*) override { return false; }
};

// The least a derived core does: the tab page with both items, the tool
// bar and the view host in the workspace.
class CProbeCore : public CViewerAnalysisUICore
{
    Q_OBJECT
public:
    // The mode is fixed here, before createTabPage() runs. Only the test of background images asks
    // for analysis mode; the others run as a plain viewer.
    CProbeCore(QObject* parent, bool analysis)
        : CViewerAnalysisUICore(parent)
    {
        m_bAnalysisMode = analysis;
    }

    // Returns a page without a parent, so the receiver has to delete it. The recordset and image
    // items created on the way are the ones the tests reach later through recordsetItem() and
    // imageItem().
    CUIFXTabPage* createTabPage() override
    {
        createViewWidget();
        m_pTabPage = new CUIFXTabPage(nullptr);
        auto* panel = new CUIFXControlPanel(m_pTabPage);
        panel->addItem(createRecordsetItem());
        panel->addItem(createImageItem());
        m_pTabPage->setControlPanel(panel);
        m_pToolBar = new CViewAnalysisToolBar(this, m_pTabPage, 0x7f);
        m_pToolBar->initialize(this, 0x7f);
        m_pTabPage->setToolBar(m_pToolBar);
        // Works on the buttons, so it has to follow the creation and initialization of the tool
        // bar.
        disableUnavailableTools();
        m_pWorkspace = new CUIFXWorkspace(m_pTabPage);
        m_pWorkspace->setWidget(m_widget);
        m_pTabPage->setWorkspace(m_pWorkspace);
        // The pointer dialog is later found among the children of the view widget, so that widget
        // has to exist by now.
        createPointerTool();
        return m_pTabPage;
    }
};

// Two dedicated views side by side: the cephalogram in the left half and the photo in the right.
// Tests find each view by its modality and not by its position in the list.
CLayoutInfo twoViews()
{
    CLayoutInfo info;
    info.setName(QStringLiteral("Two"));
    SLayoutItem ceph;
    ceph.setWidth(0.5f);
    ceph.setHeight(1.0f);
    ceph.setModality(QStringLiteral("Cephalo_Lateral"));
    // The copy takes over the width of 0.5 and the full height; just the left edge and the
    // modality are changed below, which puts this view at 0.5 to 1.0.
    SLayoutItem photo = ceph;
    photo.setLeft(0.5f);
    photo.setModality(QStringLiteral("Photo_Lateral"));
    info.appendItem(ceph);
    info.appendItem(photo);
    return info;
}

// One view over the whole area without a modality. No recordset image is meant for it by kind, so
// the tests add images to it themselves and find it as the first view.
CLayoutInfo oneFreeView()
{
    CLayoutInfo info;
    info.setName(QStringLiteral("Free"));
    SLayoutItem item;
    item.setWidth(1.0f);
    item.setHeight(1.0f);
    info.appendItem(item);
    return info;
}

// The hub on the stand-in with the demo patient K0001 and its recordsets.
struct SHub
{
    CHubFixture hub;
    explicit SHub(const QString& url, const QString& token)
        : hub(url, token)
    {
        // Patient, then chart number, then recordsets, then the images of each recordset: each
        // step needs the one before. With the image lists loaded up front, tests can look up an
        // image by key and file name at once.
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0001"));
        hub.patients()->setPatientInfo(patient);
        hub.recordsets()->setChartNo(QStringLiteral("K0001"));
        hub.recordsets()->loadRecordsetsFromServer();
        for (const CRecordset& r : hub.recordsets()->getRecordsets())
            hub.recordsets()->loadRecordsetImagesFromServer(r.getRecordsetKey());
    }
    // Chosen by date, so the order of the server's list does not matter. Without such a recordset
    // an empty one is returned, and the checks on its images fail.
    CRecordset first()
    {
        for (const CRecordset& r : hub.recordsets()->getRecordsets()) {
            if (r.getRecordsetKey().createdDate == QDate(2024, 2, 1))
                return r;
        }
        return CRecordset();
    }
};

// A core in a shown window. The constructor only hands over the layout; choose() then selects a
// recordset and runs updateLayout(true), so tests call it before they ask for views.
struct STab
{
    CProbePlugin plugin;
    CProbeCore* core;
    QScopedPointer<CUIFXTabPage> page;
    STab(bool analysis, const CLayoutInfo& layout)
        : core(new CProbeCore(&plugin, analysis))
    {
        page.reset(core->createTabPage());
        page->resize(1200, 700);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.data()));
        core->setLayoutInfo(layout);
    }
    // Runs before the members are destroyed, so the page with its tool bar goes while the core and
    // the plugin are still there.
    ~STab() { page.reset(); }
    // The view of a dedicated modality, or the only view of a free layout.
    CView2D* view(const QString& modality = QString()) const
    {
        if (modality.isEmpty())
            return qobject_cast<CView2D*>(core->viewWidget()->views().value(0));
        return qobject_cast<CView2D*>(core->viewWidget()->viewByDedicatedModality(modality));
    }
    CView2D* cephView() const { return view(QStringLiteral("Cephalo_Lateral")); }
    CView2D* photoView() const { return view(QStringLiteral("Photo_Lateral")); }
    // The list in the item is refreshed first, as a recordset can be selected only if it is
    // listed; the layout update then works with the new selection.
    void choose(const CRecordset& recordset)
    {
        core->recordsetItem()->updateRecordsetList();
        core->recordsetItem()->selectRecordset(recordset);
        core->updateLayout(true);
    }
};

} // namespace

// One server with its data serves all tests here, so what a test changes there stays changed.
// Tests count captures relative to a starting value, and the one that deletes a photo puts it
// back.
class TestViewerAnalysisUICore : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    QString m_token;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        // Requested once and passed to each SHub, which opens its own connection to the server
        // with it.
        m_token = m_standin.requestClientToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    void backgroundNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("background");
        QTest::newRow("one suffix") << "ceph.dcm" << "ceph_background.dcm";
        // Everything before the last dot, then "_background", then everything after the first dot.
        // "ceph.std.dcm" splits into "ceph.std" and "std.dcm", which is why "std" shows up twice
        // in the result.
        QTest::newRow("two suffixes") << "ceph.std.dcm" << "ceph.std_background.std.dcm";
    }
    void backgroundNames()
    {
        QFETCH(QString, file);
        QFETCH(QString, background);
        QCOMPARE(CViewerAnalysisUICore::backgroundFileName(file), background);
    }

    void magnifierRadius_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<float>("radius");
        QTest::newRow("0") << 0 << 200.0f;
        QTest::newRow("1") << 1 << 300.0f;
        QTest::newRow("2") << 2 << 400.0f;
        // A size outside 0 to 2 falls back to the smallest radius, 200.
        QTest::newRow("7") << 7 << 200.0f;
    }
    void magnifierRadius()
    {
        QFETCH(int, size);
        QFETCH(float, radius);
        QCOMPARE(CViewerAnalysisUICore::magnifierRadius(size), radius);
    }

    // Choosing a recordset fills the dedicated views, calibrated from the
    // imaging-family tags, with the tab bar off meanwhile.
    void loadsTheRecordsetIntoItsViews()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        // The spies are attached before choose(), since the tab bar is switched off at the very
        // start of the load and that first signal is checked below.
        QSignalSpy tabBar(&tab.plugin, &APlugin::signalSetTabBarEnable);
        QSignalSpy added(tab.core, &CViewerAnalysisUICore::signalAddImageToView);
        QSignalSpy complete(tab.core, &CViewerAnalysisUICore::signalUpdateRecordsetImageComplete);
        tab.choose(hub.first());
        QCOMPARE(tab.core->viewWidget()->views().size(), 2);
        CView2D* ceph = tab.cephView();
        CView2D* photo = tab.photoView();
        QCOMPARE(tab.core->viewImage(ceph).getFileName(), kCeph);
        QCOMPARE(tab.core->viewImageState(ceph), 2);
        QCOMPARE(tab.core->viewImage(photo).getFileName(), kPhoto);
        QCOMPARE(tab.core->viewImageState(photo), 2);
        QCOMPARE(ceph->getImages(), QList<QString>({kCeph}));
        // The cephalogram brings 0.5 from its tag. The photo has no calibration, so its view is
        // left at the default value.
        QCOMPARE(ceph->calValue(), 0.5f);
        QCOMPARE(photo->calValue(), CViewerAnalysisUICore::kDefaultCalibration);
        QCOMPARE(added.count(), 2);
        QCOMPARE(complete.last().first().toBool(), true);
        // Only the ends are fixed: first off, last on. A load may switch the tab bar more than
        // twice, so the exact number is left open.
        QVERIFY(tabBar.count() >= 2);
        QCOMPARE(tabBar.first().first().toBool(), false);
        QCOMPARE(tabBar.last().first().toBool(), true);
        // The demo cephalogram's calibration is its DICOM header's.
        QVERIFY(!tab.core->calibrationDiffersFromDicom(ceph));
        QCOMPARE(tab.core->viewImage(ceph).getX9Tag(false)->getCalibrationState(), DICOMTag);
        // Ties the enumerator to its number, because the table of calibrationAgainstTheHeader()
        // gives the states as plain integers.
        QCOMPARE(int(tab.core->viewImage(ceph).getX9Tag(false)->getCalibrationState()), 2);

        // Saving asks the shown views; a patient change empties them all.
        QSignalSpy save(tab.core, &CViewerAnalysisUICore::signalSaveTagFile);
        tab.core->saveModifiedTagFiles();
        // One request for each view that holds an image, so 2 with both halves filled.
        QCOMPARE(save.count(), 2);
        tab.core->slotPatientChanged(QStringLiteral("K0002"));
        QVERIFY(tab.core->viewsWithImages().isEmpty());
        QVERIFY(ceph->getImages().isEmpty());
        QCOMPARE(tab.core->lastImageFileInfo().strFileName, QString());
    }

    // Another patient chosen while the recordset's images still load (here as
    // the first view is told of its image, a step that waits for the server
    // in the analysis tab): that view is emptied, the load stops, and no
    // image of the earlier patient is shown.
    void patientSwitchWhileTheImagesLoad()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        CLogCapture log({QStringLiteral("Analysis")});
        // Counts how many views were told of an image. The patient is switched at the first, so a
        // load that went on would raise it to 2.
        int told = 0;
        // Both ends live in the same thread, so the lambda runs inside the emit, in the middle of
        // the load. That is the moment the test needs; after choose() has returned the load would
        // be over.
        connect(tab.core, &CViewerAnalysisUICore::signalAddImageToView, tab.core, [&] {
            if (++told > 1)
                return;
            // The data is moved to the new patient before the core hears of it, so the core finds
            // the new chart number when it reacts.
            hub.hub.recordsets()->setChartNo(QStringLiteral("K0002"));
            tab.core->slotPatientChanged(QStringLiteral("K0002"));
        });
        tab.choose(hub.first());
        QCOMPARE(told, 1);
        QVERIFY(tab.core->viewsWithImages().isEmpty());
        QVERIFY(tab.cephView()->getImages().isEmpty());
        QVERIFY(tab.photoView()->getImages().isEmpty());
        // Dropping the load has to be quiet as well: a log line containing "[C]" fails the test
        // and is printed.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QLatin1String("[C]")), qPrintable(line));
    }

    void calibrationAgainstTheHeader_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<bool>("differs");
        QTest::addColumn<int>("stateAfter");
        // The demo cephalogram's header says 0.5 mm; values agree to a tenth of a percent.
        QTest::newRow("user, equal") << 1 << 0.5 << false << 1;
        // The difference is measured against the header's 0.5: 0.5004 is off by 0.08 percent and
        // counts as equal, while 0.5006 is off by 0.12 percent and does not.
        QTest::newRow("user, within a tenth of a percent") << 1 << 0.5004 << false << 1;
        QTest::newRow("user, past a tenth of a percent") << 1 << 0.5006 << true << 1;
        QTest::newRow("user, other") << 1 << 0.4 << true << 1;
        // With state 2 the spacing is not held against the header: 0.3 is far from 0.5 and still
        // no difference is reported.
        QTest::newRow("header") << 2 << 0.3 << false << 2;
        // State 0 is settled by the comparison. A spacing that agrees with the header turns the
        // state into 2; one that does not, as 0.4 below, leaves it at 0 and is reported as
        // different.
        QTest::newRow("none, equal") << 0 << 0.5000001 << false << 2;
        QTest::newRow("none, within a tenth of a percent") << 0 << 0.4996 << false << 2;
        QTest::newRow("none, other") << 0 << 0.4 << true << 0;
    }
    void calibrationAgainstTheHeader()
    {
        QFETCH(int, state);
        QFETCH(double, spacing);
        QFETCH(bool, differs);
        QFETCH(int, stateAfter);
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        tab.choose(hub.first());
        CView2D* ceph = tab.cephView();
        QSharedPointer<CTagbridge> tag = tab.core->viewImage(ceph).getX9Tag(false);
        QVERIFY(tag);
        // Writes into the tag object that the view's image shares with the core, so the next call
        // compares these values and not the ones loaded from the server.
        tag->setPixelSpacing(qMakePair(spacing, spacing));
        tag->setCalibarationSate(static_cast<ECalibrationState>(state));
        // This call can change the tag as well as answer, so the state is read only after it.
        // Swapping the two checks would make the rows with state 0 see the old value.
        QCOMPARE(tab.core->calibrationDiffersFromDicom(ceph), differs);
        QCOMPARE(int(tag->getCalibrationState()), stateAfter);
    }

    // An image whose imaging-family tag cannot be read leaves its view again,
    // and the view says why.
    void imageWithoutImagingTagIsRemoved()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, oneFreeView());
        tab.choose(hub.first());
        CRecordsetImage shown = hub.hub.recordsets()->getRecordsetImageByFileName(hub.first().getRecordsetKey(), kPhoto);
        // Reading the picture first makes sure that there is a local file to copy below.
        QVERIFY(!shown.getImage(false).isNull());
        // An image entry that is in no recordset: its picture will exist locally, but there is no
        // imaging-family tag for "stray.jpg" to be read.
        CRecordsetImage stray(QStringLiteral("Photo_Lateral"), QDateTime::currentDateTime(), QStringLiteral("stray.jpg"),
                              false, QDateTime(), QString());
        // QFile::copy() does not overwrite, so a copy left by an earlier run would make the next
        // line fail.
        QFile::remove(stray.getLocalFileName());
        QVERIFY(QFile::copy(shown.getLocalFileName(), stray.getLocalFileName()));
        CLogCapture log({QStringLiteral("Analysis")});
        CView2D* view = tab.view();
        tab.core->addImageToView(view, stray);
        QVERIFY(log.contains(QStringLiteral("Read Image information failed.(%1)").arg(stray.getLocalFileName())));
        // The core's record and the view's own list are separate, and both have to be free of the
        // image afterwards.
        QVERIFY(!tab.core->hasViewImage(view));
        QVERIFY(view->getImages().isEmpty());
        QVERIFY(view->getInfoText(CView::InfoTopCenter).contains(QStringLiteral("stray.jpg")));
    }

    // A downloaded copy the DICOM reader refuses (sequences nested 10000 deep):
    // its view says it cannot be read, the rest of the recordset opens, and
    // opening it again does the same.
    void refusedImageShownAsUnreadable()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        const CRecordsetImage ceph =
            hub.hub.recordsets()->getRecordsetImageByFileName(hub.first().getRecordsetKey(), kCeph);
        const QString local = ceph.getLocalFileName();
        // Removes the prepared file on every way out of the test, including a failed QVERIFY that
        // returns early. Left behind, it would be opened by later tests in place of the real
        // cephalogram.
        struct SRemoved
        {
            QString path;
            ~SRemoved() { QFile::remove(path); } // later cases fetch the real one
        } removed{local};
        QFile::remove(local);
        QProcess maker;
        // Writes a DICOM file with 10000 nested sequences to the place where the downloaded copy
        // lies, so the core opens this one. The depth is far above the 256 levels named in the log
        // line checked at the end.
        maker.start(QStringLiteral("python3"), {ktest::CTestEnvironment::testDataDir() + QStringLiteral("/dicom/make_nested.py"),
                                                QStringLiteral("10000"), local});
        QVERIFY(maker.waitForFinished(30000) && maker.exitCode() == 0);

        CLogCapture log({QStringLiteral("DICOMWrapper")});
        STab tab(false, twoViews());
        // The second round makes sure that the refusal leaves nothing behind which would change
        // the outcome when the same recordset is opened again.
        for (int visit = 0; visit < 2; ++visit) {
            tab.choose(hub.first());
            // Fetched anew in each round, because a layout update may rebuild the views and
            // pointers from the round before would be stale.
            CView2D* cephView = tab.cephView();
            CView2D* photoView = tab.photoView();
            QVERIFY(cephView && photoView);
            QVERIFY(cephView->getImages().isEmpty());
            QVERIFY(!tab.core->hasViewImage(cephView));
            QCOMPARE(cephView->getInfoText(CView::InfoTopCenter), QStringLiteral("Cannot read the image %1.").arg(kCeph));
            QVERIFY(cephView->getInfoTextVisible(CView::InfoTopCenter));
            // The photo comes after the refused image and must still load, so one unreadable file
            // does not end the whole recordset.
            QCOMPARE(photoView->getImages(), QList<QString>({kPhoto}));
            QCOMPARE(tab.core->viewImageState(photoView), 2);
        }
        QVERIFY(log.contains(QStringLiteral("Refused %1: sequences are nested deeper than 256 levels").arg(local)));
    }

    // Analysis mode: a cephalogram with a registered photo is held under its
    // background name; one registered on itself is not (mend).
    void backgroundImageInAnalysisMode()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(true, oneFreeView());
        tab.choose(hub.first());
        const SRecordsetKey key = hub.first().getRecordsetKey();
        CRecordsetImage ceph = hub.hub.recordsets()->getRecordsetImageByFileName(key, kCeph);
        CView2D* view = tab.view();
        // Registered on its own file, the image has no second picture to lie over, so it stays
        // under its plain name.
        ceph.setRegisteredFileName(kCeph);
        tab.core->addImageToView(view, ceph);
        QVERIFY(!tab.core->hasBackgroundImage());
        QCOMPARE(view->getImages(), QList<QString>({kCeph}));

        ceph.setRegisteredFileName(kPhoto);
        tab.core->addImageToView(view, ceph);
        QVERIFY(tab.core->hasBackgroundImage());
        QCOMPARE(tab.core->lastBackgroundFileName(), QStringLiteral("20240201_0001_background.dcm"));
        // The view lists the background name in place of the plain one. The name follows
        // backgroundFileName(): "20240201_0001.dcm" becomes "20240201_0001_background.dcm".
        QCOMPARE(view->getImages(), QList<QString>({QStringLiteral("20240201_0001_background.dcm")}));

        // Adjustments go to both names.
        view->addImage(SImageFileInfo {QString(), kCeph, QString()}, ceph.getImage(false), CView2D::FitToTile);
        auto* slider = tab.core->imageItem()->findChild<QSlider*>(QStringLiteral("sldControlImageBright"));
        QVERIFY(slider);
        // With the slider at 100 both pictures, the plain and the background one, must reach 0.5;
        // adjusting one alone would let the two drift apart on screen.
        slider->setValue(100);
        QCOMPARE(view->brightness(kCeph), 0.5f);
        QCOMPARE(view->brightness(QStringLiteral("20240201_0001_background.dcm")), 0.5f);
    }

    void adjustmentSliders_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<float>("brightness");
        QTest::addColumn<float>("contrast");
        // Brightness is the slider value divided by 200 and contrast is 1 plus the same: -100
        // gives -0.5 and 0.5, while 100 gives 0.5 and 1.5.
        QTest::newRow("-100") << -100 << -0.5f << 0.5f;
        QTest::newRow("0") << 0 << 0.0f << 1.0f;
        QTest::newRow("100") << 100 << 0.5f << 1.5f;
    }
    void adjustmentSliders()
    {
        QFETCH(int, value);
        QFETCH(float, brightness);
        QFETCH(float, contrast);
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, oneFreeView());
        tab.choose(hub.first());
        CView2D* view = tab.view();
        tab.core->addImageToView(view, hub.hub.recordsets()->getRecordsetImageByFileName(hub.first().getRecordsetKey(), kPhoto));
        auto* b = tab.core->imageItem()->findChild<QSlider*>(QStringLiteral("sldControlImageBright"));
        auto* c = tab.core->imageItem()->findChild<QSlider*>(QStringLiteral("sldControlImageContrast"));
        QVERIFY(b && c);
        // A slider reports only a change of value. Moving it elsewhere first, to 50 when the
        // target is 0 and to 0 otherwise, makes the setValue() that follows a real change in each
        // row.
        b->setValue(value == 0 ? 50 : 0);
        c->setValue(value == 0 ? 50 : 0);
        b->setValue(value);
        c->setValue(value);
        QCOMPARE(view->brightness(kPhoto), brightness);
        QCOMPARE(view->contrast(kPhoto), contrast);
    }

    // Stored values reach the view and the item; sharpen wins over maximum sharpen.
    void storedAdjustments()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, oneFreeView());
        tab.choose(hub.first());
        CView2D* view = tab.view();
        tab.core->addImageToView(view, hub.hub.recordsets()->getRecordsetImageByFileName(hub.first().getRecordsetKey(), kPhoto));
        CTagImageFiltering stored;
        stored.setBrightness(0.25f);
        stored.setContrast(1.25f);
        // Both kinds of sharpening are stored as on, a combination the view does not take over: it
        // ends with plain sharpening on and the maximum one off.
        stored.setSharpen(true);
        stored.setMaxSharpen(true);
        stored.setInverse(true);
        // Attached before the values are applied, to show that the sliders are moved without
        // reporting back. A report would send the same values to the view once more.
        QSignalSpy itemSignals(tab.core->imageItem(), &CControlitemImage::signalChangedBrightness);
        tab.core->applyImageAdjustments(view, stored);
        QCOMPARE(itemSignals.count(), 0);
        QCOMPARE(view->brightness(kPhoto), 0.25f);
        QCOMPARE(view->contrast(kPhoto), 1.25f);
        QVERIFY(view->sharpening(kPhoto));
        QVERIFY(!view->maxSharpening(kPhoto));
        QVERIFY(view->invert(kPhoto));
        // The slider scale in reverse: brightness 0.25 times 200 is 50, and contrast 1.25 less 1,
        // times 200, is 50 too.
        QCOMPARE(tab.core->imageItem()->findChild<QSlider*>(QStringLiteral("sldControlImageBright"))->value(), 50);
        QCOMPARE(tab.core->imageItem()->findChild<QSlider*>(QStringLiteral("sldControlImageContrast"))->value(), 50);

        // A reset sends the four switches off; brightness already at 0 sends nothing.
        tab.core->imageItem()->findChild<QSlider*>(QStringLiteral("sldControlImageBright"))->setValue(0);
        // Created after the slider was put at 0, so the spy counts only what the reset itself
        // sends: nothing for the brightness, one signal for the film switch.
        QSignalSpy brightness(tab.core->imageItem(), &CControlitemImage::signalChangedBrightness);
        QSignalSpy film(tab.core->imageItem(), &CControlitemImage::signalCheckedFilm);
        tab.core->slotResetImageItem();
        QCOMPARE(brightness.count(), 0);
        QCOMPARE(film.count(), 1);
        QVERIFY(!view->sharpening(kPhoto));
        QVERIFY(!view->invert(kPhoto));
    }

    // Tools switch by the tool bar's buttons; drawing tools need the overlays.
    void toolExclusion()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        tab.choose(hub.first());
        CViewAnalysisToolBar* bar = tab.core->toolBar();
        QSignalSpy overlays(tab.core, &CViewerAnalysisUICore::signalOverlayVisible);
        CLogCapture log({QStringLiteral("Analysis")});
        // The overlays are off at this point. Choosing a drawing tool has to switch them on by
        // itself, which the single overlay signal shows.
        bar->checkButton(CViewerAnalysisUICore::eBtnAngle);
        QVERIFY(bar->isButtonChecked(CViewerAnalysisUICore::eBtnOverlay));
        QCOMPARE(overlays.count(), 1);
        log.clear();
        bar->checkButton(CViewerAnalysisUICore::eBtnLine);
        QVERIFY(!bar->isButtonChecked(CViewerAnalysisUICore::eBtnAngle));
        QVERIFY(bar->isButtonChecked(CViewerAnalysisUICore::eBtnLine));
        QVERIFY(bar->isButtonChecked(CViewerAnalysisUICore::eBtnOverlay));
        QStringList called;
        for (const QString& line : log.lines()) {
            // Log lines carry other text before the slot name, so each is cut from "slot" on;
            // lines without it give -1 and are left out.
            const int at = line.indexOf(QLatin1String("slot"));
            if (at >= 0)
                called << line.mid(at);
        }
        // The order matters: the old tool is ended before the new one starts, so the two are not
        // active together. The overlay slot is absent because the overlays were already on.
        QCOMPARE(called, QStringList({"slotAngle(0)", "slotLine(1)"}));
        QCOMPARE(bar->getCheckedButton(), int(CViewerAnalysisUICore::eBtnLine));

        // Overlays off: the drawing tools go first (Line and Memo share a bar), then the switch reports.
        bar->checkButton(CViewerAnalysisUICore::eBtnMemo);
        log.clear();
        bar->uncheckButton(CViewerAnalysisUICore::eBtnOverlay);
        called.clear();
        for (const QString& line : log.lines()) {
            const int at = line.indexOf(QLatin1String("slot"));
            if (at >= 0)
                called << line.mid(at);
        }
        // The tools that draw on the overlays end first and the overlay slot runs last. Line is
        // still listed although Memo was chosen after it, as the two can be on together.
        QCOMPARE(called.join(QLatin1Char(' ')), QStringLiteral("slotLine(0) slotMemo(0) slotOverlay(0)"));
        QVERIFY(!bar->isButtonChecked(CViewerAnalysisUICore::eBtnMemo));
        QCOMPARE(overlays.last().first().toBool(), false);

        // Length survives the overlay switch; the calibrated cephalogram asks nothing.
        bar->checkButton(CViewerAnalysisUICore::eBtnLength);
        QVERIFY(bar->isButtonChecked(CViewerAnalysisUICore::eBtnLength));
        bar->checkButton(CViewerAnalysisUICore::eBtnOverlay);
        QVERIFY(bar->isButtonChecked(CViewerAnalysisUICore::eBtnLength));
    }

    // Length on an uncalibrated photo asks; "no" cancels the length and keeps the overlay switch.
    void lengthOnAnUncalibratedImage()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        tab.choose(hub.first());
        CView2D* photo = tab.photoView();
        // The check concerns the selected image of the view, so the photo is selected explicitly.
        photo->setSelectedImage(kPhoto);
        CModalDriver driver;
        QStringList asked;
        // The question is modal and holds checkImageCalibration() until it is closed. The handler
        // keeps the text for the checks below and answers with done(0), which counts as "no".
        driver.expect([&](QWidget* w) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(w);
            if (!box)
                return false;
            asked << box->textLabel()->text();
            box->done(0);
            return true;
        });
        QSignalSpy cancel(tab.core, &CViewerAnalysisUICore::signalCancelLength);
        CViewAnalysisToolBar* bar = tab.core->toolBar();
        const bool overlayBefore = bar->isButtonChecked(CViewerAnalysisUICore::eBtnOverlay);
        // Starts as true, so that finding false afterwards proves the call has written its answer.
        bool calibrated = true;
        // The photo: uncalibrated.
        const bool ok = tab.core->checkImageCalibration(photo, &calibrated, false);
        QVERIFY(!ok);
        QVERIFY(!calibrated);
        QCOMPARE(cancel.count(), 1);
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().startsWith(QStringLiteral("The image has no calibration information.\n")));
        QCOMPARE(bar->isButtonChecked(CViewerAnalysisUICore::eBtnOverlay), overlayBefore);
        // Silent: no question.
        QVERIFY(!tab.core->checkImageCalibration(photo, &calibrated, true));
        // Still 1: the silent check gave the same answer without asking and without cancelling the
        // length a second time.
        QCOMPARE(cancel.count(), 1);
        // The cephalogram is calibrated.
        CView2D* ceph = tab.cephView();
        ceph->setSelectedImage(kCeph);
        QVERIFY(tab.core->checkImageCalibration(ceph, &calibrated, true));
        QVERIFY(calibrated);
        // An image edit refuses a view that is not shown, at once.
        QSignalSpy save(tab.core, &CViewerAnalysisUICore::signalSaveTagFile);
        // Takes the image away so that the view has nothing to edit. editImage() then has to
        // return false without a request to save a tag file.
        tab.core->removeImageFromView(ceph);
        QVERIFY(!tab.core->editImage(ceph, CRecordsetImage(), false));
        QCOMPARE(save.count(), 0);
    }

    void exitCurrentTool_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("ended");
        // The second column tells whether exitCurrentTool() ends the tool. Panning, zoom and the
        // eraser are ended; length, angle and memo stay checked, and the call answers false.
        QTest::newRow("panning") << 0 << true;
        QTest::newRow("zoom") << 1 << true;
        QTest::newRow("length") << 2 << false;
        QTest::newRow("angle") << 9 << false;
        QTest::newRow("eraser") << 13 << true;
        QTest::newRow("memo") << 14 << false;
    }
    void exitCurrentTool()
    {
        QFETCH(int, button);
        QFETCH(bool, ended);
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        tab.choose(hub.first());
        CViewAnalysisToolBar* bar = tab.core->toolBar();
        CMessageBoxWatcher boxes;
        bar->checkButton(button);
        QCOMPARE(bar->getCheckedButton(), button);
        QCOMPARE(tab.core->exitCurrentTool(), ended);
        // The return value, the button's own state and the tool bar's current button have to
        // agree. For zoom they are true, unchecked and -1; for memo false, checked and 14.
        QCOMPARE(bar->isButtonChecked(button), !ended);
        QCOMPARE(bar->getCheckedButton(), ended ? -1 : button);
    }

    // Grid and lens follow the settings.
    void gridAndMagnifier()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        // The settings are changed before the core is created, so that it finds them whenever it
        // reads them.
        auto* tools = hub.hub.settings()->getSharingSettingData()->getTools();
        tools->getGrid()->setStrokeThickness(2.9f);
        tools->getGrid()->setSpacing(10);
        tools->setMagnifyEnhancementToolSize(eMagnifier400);
        STab tab(false, twoViews());
        tab.choose(hub.first());
        CViewAnalysisToolBar* bar = tab.core->toolBar();
        bar->checkButton(CViewerAnalysisUICore::eBtnGrid);
        // The grid is a switch for the whole layout: each view gets it, not just the selected one,
        // and loses it again with the button.
        for (CView* view : tab.core->viewWidget()->views())
            QVERIFY(view->gridLineEnabled());
        bar->uncheckButton(CViewerAnalysisUICore::eBtnGrid);
        for (CView* view : tab.core->viewWidget()->views())
            QVERIFY(!view->gridLineEnabled());
        tab.core->slotMagnifier(true);
        // The radius comes from the size set to eMagnifier400 above and is the largest of the
        // three that magnifierRadius() knows.
        QCOMPARE(tab.cephView()->magnifierRadius(), 400.0f);

        // The magnifier window over the selected view; its close button unchecks Magnifier.
        tab.cephView()->layoutTile()->setSelected(true);
        bar->checkButton(CViewerAnalysisUICore::eBtnMagnifier);
        auto* magnifier = tab.core->viewWidget()->findChild<CMagnifierWidget*>();
        QVERIFY(magnifier && magnifier->isVisible());
        QCOMPARE(magnifier->view(), tab.cephView());
        // Moved by the view, the window holds the square and, below it, the controls.
        auto* controller = qobject_cast<viewdeck::CViewController2D*>(tab.cephView()->layoutTile()->controller());
        QVERIFY(controller);
        controller->setMagnifierViewerMoved(10, 20, 200, 200);
        // The window is higher than the square by its row of controls: 200 for the square and 30
        // below it.
        QCOMPARE(magnifier->height(), 230);
        for (QWidget* control : {static_cast<QWidget*>(magnifier->zoomCombo()),
                                 static_cast<QWidget*>(magnifier->enhancementCheck()),
                                 static_cast<QWidget*>(magnifier->closeButton())}) {
            // isVisibleTo() asks whether the control would show when the magnifier does, so one
            // hidden on its own is found even if the window itself were covered or closed.
            QVERIFY(control->isVisibleTo(magnifier));
            // Brings the control's rectangle into the magnifier's coordinates, because the control
            // may sit in a nested bar and its own geometry would be relative to that.
            const QRect placed(control->mapTo(magnifier, QPoint()), control->size());
            QVERIFY2(magnifier->rect().contains(placed), qPrintable(control->objectName()));
        }
        QVERIFY(magnifier->utilityBar()->geometry().top() >= 200);
        // The close button has to go through the tool bar: a window hidden on its own would leave
        // the button checked, and the next press would switch off a tool that is no longer on
        // screen.
        magnifier->closeButton()->click();
        QVERIFY(!bar->isButtonChecked(CViewerAnalysisUICore::eBtnMagnifier));
        QVERIFY(!magnifier->isVisible());
    }

    // The magnifier opens in a corner of the view, clear of the middle of the
    // picture, with its window right over the magnified square; a drag on
    // the window moves both.
    void magnifierDraggedByTheUser()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        tab.choose(hub.first());
        CViewAnalysisToolBar* bar = tab.core->toolBar();
        tab.cephView()->layoutTile()->setSelected(true);
        bar->checkButton(CViewerAnalysisUICore::eBtnMagnifier);
        viewdeck::CWidget* views = tab.core->viewWidget();
        auto* magnifier = views->findChild<CMagnifierWidget*>();
        QVERIFY(magnifier && magnifier->isVisible());
        QQuickItem* viewer = nullptr;
        // Walks the visual tree with childItems(). A search by QObject parents could miss items,
        // since in Qt Quick an item's visual parent need not be its QObject parent.
        for (QList<QQuickItem*> items {views->rootObject()}; !items.isEmpty();) {
            QQuickItem* item = items.takeFirst();
            // There can be an item of this name in more than one view; the visible one belongs to
            // the view the magnifier is open on.
            if (item->objectName() == QLatin1String("magnifierViewerItem") && item->isVisible())
                viewer = item;
            items << item->childItems();
        }
        QVERIFY(viewer);
        QQuickItem* frame = viewer->parentItem();
        // Measured anew at each call, in scene coordinates. These match the coordinates inside the
        // view widget, so the square can be compared with the magnifier's pos().
        const auto square = [&] { return viewer->mapRectToScene(QRectF(0, 0, viewer->width(), viewer->height())).toRect(); };
        const QRect tile = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height())).toRect();
        QVERIFY2(!square().contains(tile.center()), "the magnifier covers the middle of the picture");
        QVERIFY(tile.contains(square()));
        const auto placed = [&] {
            const QRect at = square();
            return QStringLiteral("window at %1,%2, square at %3,%4")
                .arg(magnifier->x()).arg(magnifier->y()).arg(at.x()).arg(at.y());
        };
        // The window follows the square through events, hence the polling. A total of 2 pixels is
        // allowed for rounding between the scene and whole widget positions.
        QTRY_VERIFY2((magnifier->pos() - square().topLeft()).manhattanLength() <= 2, qPrintable(placed()));

        const QPoint start = square().topLeft();
        // Pressed in the middle of the square, moved in steps, let go: each
        // event goes to the window under the pointer, as the pointer sends it.
        const QPoint from = magnifier->mapToGlobal(QPoint(magnifier->width() / 2, magnifier->width() / 2));
        // The local position is worked out from the global one for each event. The window moves
        // during the drag, so a local position computed once would no longer be where the pointer
        // is.
        const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
            const QPoint local = magnifier->mapFromGlobal(global);
            QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
            QApplication::sendEvent(magnifier, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // Four steps of (15, 10) add up to (60, 40), a path of 100 pixels counted along both axes.
        // Events are processed after each step, so the window can follow before the next one is
        // placed.
        for (int step = 1; step <= 4; ++step) {
            send(QEvent::MouseMove, from + QPoint(15, 10) * step, Qt::NoButton, Qt::LeftButton);
            QTest::qWait(20);
        }
        send(QEvent::MouseButtonRelease, from + QPoint(60, 40), Qt::LeftButton, Qt::NoButton);
        // At least 60 of the 100 pixels are asked for, which leaves room for a drag that is
        // stopped at the edge of the view. The second check makes sure that window and square are
        // still together.
        QVERIFY2((square().topLeft() - start).manhattanLength() >= 60, qPrintable(placed()));
        QVERIFY2((magnifier->pos() - square().topLeft()).manhattanLength() <= 2, qPrintable(placed()));
        magnifier->closeButton()->click();
    }

    // Captures go through the overlay into the selected recordset as "Captured" images.
    void captures()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        tab.choose(hub.first());
        const SRecordsetKey key = hub.first().getRecordsetKey();
        CViewAnalysisToolBar* bar = tab.core->toolBar();
        // Loads the list from the server before counting, so an image kept only in memory would
        // not be counted.
        auto capturedCount = [&] {
            hub.hub.recordsets()->loadRecordsetImagesFromServer(key);
            int count = 0;
            for (const CRecordsetImage& image : hub.hub.recordsets()->getRecordsetImages(key))
                count += image.getModality() == QLatin1String("Captured") ? 1 : 0;
            return count;
        };
        const int before = capturedCount();

        bar->checkButton(CViewerAnalysisUICore::eBtnCaptureRegion);
        auto* overlay = tab.page->findChild<CCaptureOverlayWidget*>();
        QVERIFY(overlay && overlay->isVisible());
        QVERIFY(overlay->captureWithoutOverlayButton()); // two buttons for a region
        bar->uncheckButton(CViewerAnalysisUICore::eBtnCaptureRegion);
        // Unchecking the button is the way to leave without a capture: the overlay hides, and the
        // count of stored images is still the starting one when the next capture is made.
        QVERIFY(!overlay->isVisible());

        bar->checkButton(CViewerAnalysisUICore::eBtnCaptureViewFrame);
        QVERIFY(overlay->isVisible());
        CLogCapture log({QStringLiteral("Main")});
        emit overlay->signalCapture(true);
        QVERIFY(!bar->isButtonChecked(CViewerAnalysisUICore::eBtnCaptureViewFrame));
        // Compared without polling: by the time the signal's handler has returned, the picture
        // must be stored and registered.
        QCOMPARE(capturedCount(), before + 1);
        // Stored before it is registered: nobody asks the server for a thumbnail it lacks.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QLatin1String("Failed to download")) && !line.contains(QLatin1String("CGetFilesByTypeAndPath")),
                     qPrintable(line));

        // This capture takes the selected view only, so one has to be selected before the button
        // is checked.
        tab.cephView()->layoutTile()->setSelected(true);
        bar->checkButton(CViewerAnalysisUICore::eBtnCaptureSelected);
        QVERIFY(overlay->isVisible());
        emit overlay->signalCapture(true);
        QVERIFY(!overlay->isVisible());
        QCOMPARE(capturedCount(), before + 2);
    }

    // A capture of views that show no picture stores nothing and says so.
    void captureOfEmptyViewsStoresNothing()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        tab.choose(hub.first());
        const SRecordsetKey key = hub.first().getRecordsetKey();
        auto capturedCount = [&] {
            hub.hub.recordsets()->loadRecordsetImagesFromServer(key);
            int count = 0;
            for (const CRecordsetImage& image : hub.hub.recordsets()->getRecordsetImages(key))
                count += image.getModality() == QLatin1String("Captured") ? 1 : 0;
            return count;
        };
        const int before = capturedCount();
        // Empties the views but keeps them, so the capture still has an area to work on and only
        // the pictures are missing.
        tab.core->removeAllViewImages();
        QVERIFY(tab.core->viewsWithImages().isEmpty());
        CViewAnalysisToolBar* bar = tab.core->toolBar();
        for (const int button : {int(CViewerAnalysisUICore::eBtnCaptureViewFrame), int(CViewerAnalysisUICore::eBtnCaptureSelected)}) {
            // The frame capture goes first and needs no selection; only the capture of a selected
            // view gets a tile selected for it.
            if (button == CViewerAnalysisUICore::eBtnCaptureSelected)
                tab.cephView()->layoutTile()->setSelected(true);
            bar->checkButton(button);
            auto* overlay = tab.page->findChild<CCaptureOverlayWidget*>();
            QVERIFY(overlay && overlay->isVisible());
            // A new driver for each button, ready before the capture signal, because the message
            // is modal and would otherwise hold the test.
            CModalDriver driver;
            driver.expectMessage();
            emit overlay->signalCapture(true);
            // Nothing pending means that the message did appear and was handled; the text and the
            // unchanged count then show that the capture was turned down and not stored in part.
            QVERIFY(!driver.pending());
            QCOMPARE(driver.messageTexts(), QStringList {QStringLiteral("The capture was not stored: the view shows no image.")});
            QCOMPARE(capturedCount(), before);
        }
    }

    // The pointer and the reference lines take the controls until they are left.
    void pointerAndReferenceLineModes()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        tab.choose(hub.first());
        CViewAnalysisToolBar* bar = tab.core->toolBar();
        QSignalSpy controls(tab.core, &CViewerAnalysisUICore::signalControlsEnable);
        QVERIFY(bar->isButtonEnabled(CViewerAnalysisUICore::eBtnPointer));
        tab.core->slotPointer(true);
        QVERIFY(tab.core->isPointerDialogVisible());
        // While the pointer is in use the whole tool bar is locked, so no other tool can be
        // started; the signal with false tells the surrounding controls to do the same.
        QVERIFY(!bar->isEnabled());
        QCOMPARE(controls.last().at(0).toBool(), false);
        auto* dialog = tab.core->viewWidget()->findChild<CPointerToolDialog*>();
        QVERIFY(dialog);
        // Leaves the mode the way the dialog does it, by its signal. The bar and the controls have
        // to be given back here, or they would stay locked for good.
        emit dialog->signalPointerExit(true);
        QVERIFY(!tab.core->isPointerDialogVisible());
        QVERIFY(bar->isEnabled());
        QCOMPARE(controls.last().at(0).toBool(), true);

        tab.core->slotReferenceLine(false);
        auto* reference = tab.page->findChild<CReferenceToolDialog*>();
        QVERIFY(reference && reference->isVisible());
        // The dialog opens with Horizontal Line chosen: the lines take new horizontal lines.
        QQuickItem* lines = tab.core->findRefLinesItem();
        QVERIFY(lines->isVisible() && lines->isEnabled());
        QCOMPARE(lines->property("interactionMode").toInt(), 1);
        QVERIFY(!bar->isEnabled());
        // Leaving resets the interaction mode to 0, so that later clicks in the views place no
        // more lines, and unlocks the tool bar.
        emit reference->signalExitClicked();
        QCOMPARE(lines->property("interactionMode").toInt(), 0);
        QVERIFY(!reference->isVisible());
        QVERIFY(bar->isEnabled());
    }

    // Export and import open their dialogs from the core.
    void dialogsOpenFromTheCore()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        tab.choose(hub.first());
        kpquellarclient::x9ds::SAccountInfo user; // exporting needs the right to
        user.bDataExport = true;
        user.strAccountName = QStringLiteral("clerk");
        hub.hub.account()->setLoginedUser(user);
        QStringList opened;
        // One driver a dialog: the next dialog may sit where the last one was.
        auto run = [&opened](const char* className, const std::function<void()>& open) {
            CModalDriver driver;
            driver.expect([&opened](QWidget* w) {
                // The class name is taken from the meta object, so the dialogs are recognized
                // without including their headers.
                opened << QString::fromLatin1(w->metaObject()->className());
                if (auto* dialog = qobject_cast<QDialog*>(w))
                    dialog->reject();
                return true;
            });
            open();
            Q_UNUSED(className)
        };
        run("CImageExportDialog", [&] { tab.core->exportImage(tab.photoView()); });
        run("CImageImportDialog", [&] { tab.core->slotImportRecordset(); });
        QCOMPARE(opened, (QStringList {"CImageExportDialog", "CImageImportDialog"}));
    }

    // The dialog's buttons drive the reference-line item's modes.
    void referenceLineModes()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        tab.choose(hub.first());
        QQuickItem* lines = tab.core->findRefLinesItem();
        QVERIFY(lines);
        // Before a button has been used the item is hidden and disabled, so it takes no mouse
        // input away from the views.
        QVERIFY(!lines->isVisible() && !lines->isEnabled());
        // The modes seen along the way are 1 for horizontal on, 3 once it is off again, 2 for
        // vertical, 4 for the eraser and 0 after leaving. The lines remain visible when a tool is
        // merely switched off.
        tab.core->slotRefLineHorizontalLineClicked(true);
        QVERIFY(lines->isVisible() && lines->isEnabled());
        QCOMPARE(lines->property("interactionMode").toInt(), 1);
        tab.core->slotRefLineHorizontalLineClicked(false);
        QVERIFY(lines->isVisible());
        QCOMPARE(lines->property("interactionMode").toInt(), 3);
        tab.core->slotRefLineVerticalLineClicked(true);
        QCOMPARE(lines->property("interactionMode").toInt(), 2);
        tab.core->slotRefLineItemEraserClicked(true);
        QCOMPARE(lines->property("interactionMode").toInt(), 4);
        tab.core->slotRefLineHideLineClicked(true);
        QVERIFY(!lines->isVisible());
        QSignalSpy controls(tab.core, &CViewerAnalysisUICore::signalControlsEnable);
        tab.core->slotRefLineExitClicked();
        QCOMPARE(lines->property("interactionMode").toInt(), 0);
        QVERIFY(!lines->isEnabled());
        // The lines were hidden before leaving and stay hidden. The toggle at the end shows them
        // again without a new start of the mode.
        QVERIFY(!lines->isVisible());
        QCOMPARE(controls.count(), 1);
        QVERIFY(tab.core->toolBar()->isEnabled());
        tab.core->slotRefLineToogleShowHide();
        QVERIFY(lines->isVisible());
    }

    // Data hub notices: a deleted image leaves its views, an update reloads
    // them unless this tab uploaded that tag itself.
    void dataChanges()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        STab tab(false, twoViews());
        tab.choose(hub.first());
        const SRecordsetKey key = hub.first().getRecordsetKey();
        CView2D* ceph = tab.cephView();
        CView2D* photo = tab.photoView();
        CLogCapture log({QStringLiteral("Analysis")});
        // Marks the photo as this tab's own upload. The update notice for that name is then
        // ignored, and the log has no line of the image being added again.
        tab.core->setIgnoredImageFileName(kPhoto);
        tab.core->slotRecordsetImageUpdated(QStringLiteral("K0001"), key, kPhoto);
        QVERIFY(!log.contains(QStringLiteral("addImageToView: %1").arg(tab.core->viewImage(photo).getLocalFileName())));
        tab.core->setIgnoredImageFileName(QString());
        // The same notice with the mark taken back: now it counts as someone else's change, and
        // the view loads the image again.
        tab.core->slotRecordsetImageUpdated(QStringLiteral("K0001"), key, kPhoto);
        QVERIFY(log.contains(QStringLiteral("addImageToView: %1").arg(tab.core->viewImage(photo).getLocalFileName())));
        QCOMPARE(tab.core->viewImageState(photo), 2);

        // Double clicks: a dedicated view refuses with a message.
        CModalDriver driver;
        driver.expectMessage();
        CRecordsetImageListWidgetItem item(hub.hub.recordsets()->getRecordsetImageByFileName(key, kPhoto));
        tab.core->slotRecordsetImageDoubleClicked(&item);
        // A double click is aimed at the selected view, so the refusal is expected only when there
        // is one.
        if (tab.core->viewWidget()->selectedView())
            QTRY_COMPARE(driver.messageTexts(), QStringList({QStringLiteral("Cannot load an image in this view.")}));

        // The image is deleted on the server: only its view is emptied.
        QCOMPARE(hub.hub.recordsets()->removeImageFromRecordsetByFileNameOnServer(key, kPhoto), 0);
        tab.core->slotRecordsetImageListUpdated(QStringLiteral("K0001"), key);
        // The hidden recordset item announces its selection again: the views are rebuilt.
        photo = tab.photoView();
        // Both pointers are fetched again before use, as the ones from the start of the test may
        // belong to views that no longer exist.
        ceph = tab.cephView();
        QVERIFY(!tab.core->hasViewImage(photo));
        QVERIFY(photo->getImages().isEmpty());
        QCOMPARE(tab.core->viewImage(ceph).getFileName(), kCeph);
        // Registers the photo again in the shared recordset; tests that run later expect both of
        // its images there.
        QCOMPARE(hub.hub.recordsets()->addRecordsetImageToServer(
                     key, CRecordsetImage(QStringLiteral("Photo_Lateral"), QDateTime::currentDateTime(), kPhoto, false,
                                          QDateTime(), QString())),
                 0);
    }

    // Reference-line reset runs on every layout update; an empty layout name builds nothing.
    void layoutRules()
    {
        SHub hub(m_standin.baseUrl(), m_token);
        // The same two views as elsewhere with just the name taken away, so the missing name is
        // the only reason why nothing is built.
        CLayoutInfo unnamed = twoViews();
        unnamed.setName(QString());
        STab tab(false, unnamed);
        tab.choose(hub.first());
        // Either outcome is accepted: no views at all, or views without pictures.
        QVERIFY(tab.core->viewWidget()->views().isEmpty() || tab.core->viewsWithImages().isEmpty());
        // The viewer keeps its views for a layout without modalities.
        tab.core->setLayoutInfo(twoViews());
        tab.core->updateLayout(true);
        // Keeps the pointers to the views as they are with the two dedicated modalities.
        QList<CView*> views = tab.core->viewWidget()->views();
        tab.core->setLayoutInfo(oneFreeView());
        tab.core->updateLayout(true);
        // Compares the pointers, so views that had been rebuilt in equal number would fail: the
        // layout without modalities must leave the existing ones in place.
        QCOMPARE(tab.core->viewWidget()->views(), views);
    }
};

KALVORA_TEST_MAIN(TestViewerAnalysisUICore)
#include "test_vieweranalysisuicore.moc"
