// Presentation mode: placement of the managed widgets, full screen in and out,
// hover and pinning, the tools as signals, patient information per tile, the
// ratio on screen, and the viewer's strip on the demo clinic.

#include "cimagingserverstandin.h"
#include "clayoutfilemanager.h"
#include "cpresentationlayout.h"
#include "cpresentationtoolbar.h"
#include "crecordsetimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "ctestenvironment.h"
#include "cuifxtoolbar.h"
#include "cviewerpresentationthumbnailviewer.h"
#include "cviewerpresentationview.h"
#include "cvisiblelayoutlist.h"
#include "controller/cviewcontroller.h"
#include "layout/tile.h"
#include "layoutcheck.h"
#include "quickharness.h"
#include "layout/clayout.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "programfolders.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QQuickItem>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using namespace kalvora;

namespace {

// Plain widget with a fixed size hint and a type number, so the geometry expected in placement can
// be worked out from the hint alone.
class CSized : public QWidget
{
public:
    CSized(int type, QSize hint)
        : m_hint(hint)
    {
        // The layout only ever receives a QWidget, so this dynamic property is the way the type
        // reaches it. It is set in the constructor and is therefore there before addWidget.
        setProperty(CPresentationLayout::kWidgetTypeProperty, type);
    }
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// A main window with a view widget of two tiles and the presentation view over it.
struct SStage
{
    QMainWindow main;
    // Has no parent at first; setCentralWidget hands ownership to main, so nothing here deletes
    // it. showPresentation later moves it under the presentation view, which is why tests reach it
    // through this pointer and not through main.
    viewdeck::CWidget* widget = new viewdeck::CWidget;
    viewdeck::CLayout layout;
    CViewerPresentationView* presentation = nullptr;
    SStage()
    {
        // Tile rectangles are fractions of the view area: the first covers x from 0 to 0.5, the
        // second from 0.5 to 1, both at full height. The second one touches the right edge, which
        // closeButtonClearOfTopRightBox depends on.
        layout.createLayoutModel({{QString(), QRectF(0, 0, 0.5, 1)}, {QString(), QRectF(0.5, 0, 0.5, 1)}});
        widget->setLayout(&layout);
        // Takes no argument and works from the layout set just before, so the model and setLayout
        // have to come first.
        widget->createViewsByLayout();
        main.setCentralWidget(widget);
        main.resize(1000, 700);
        main.show();
        main.activateWindow();
        presentation = new CViewerPresentationView(&main);
        presentation->createControls();
        presentation->setViewWidget(widget);
    }
    // An index out of range or a view of another class gives null, and the callers dereference the
    // result unchecked. With the two tiles above only 0 and 1 are usable.
    viewdeck::CView2D* view(int i) const { return qobject_cast<viewdeck::CView2D*>(widget->views().value(i)); }
};

// Asks one recordset after another for the file and returns the first hit. When none has it, the
// result is a default image whose file name is empty, so loadDemoPatient has to run first.
CRecordsetImage demoImage(CRecordsetData* data, const QString& fileName)
{
    for (const CRecordset& r : data->getRecordsets()) {
        const CRecordsetImage image = data->getRecordsetImageByFileName(r.getRecordsetKey(), fileName);
        // An empty file name is how a failed lookup shows itself, so the search goes on to the
        // next recordset.
        if (!image.getFileName().isEmpty())
            return image;
    }
    return {};
}

// Where the top right box showing text lies in within's coordinates, as its
// view's scene placed it; null when no view shows it.
void itemsNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>* found)
{
    // Covers a view widget whose scene has no root object yet; the list then simply stays empty.
    if (!item)
        return;
    // The search does not stop at a match, so nested items of the same name are collected as well,
    // a parent ahead of its children.
    if (item->objectName() == name)
        *found << item;
    // Walks the visual tree rather than QObject children, because an item created by a Repeater or
    // Loader need not be a QObject child of the item that shows it.
    for (QQuickItem* child : item->childItems())
        itemsNamed(child, name, found);
}

// Text serves as the key: of all tiles' boxes, the first visible one whose first label matches
// exactly is taken. The two mappings at the end carry its rectangle from the item to the scene and
// from there to the widget asked for.
QRectF topRightBoxIn(viewdeck::CWidget* views, QWidget* within, const QString& text)
{
    QList<QQuickItem*> boxes;
    itemsNamed(views->rootObject(), QStringLiteral("topRightInfo"), &boxes);
    // qAsConst keeps the range loop from detaching the Qt list.
    for (QQuickItem* box : qAsConst(boxes)) {
        QList<QQuickItem*> labels;
        itemsNamed(box, QStringLiteral("informationText"), &labels);
        if (labels.isEmpty() || !box->isVisible() || labels.first()->property("text").toString() != text)
            continue;
        // mapTo demands that within is the view widget itself or one of its ancestors. The tests
        // pass main before the presentation opens and the presentation view afterwards, following
        // the change of parent; passing the widget itself adds an offset of (0, 0).
        return box->mapRectToScene(box->boundingRect()).translated(views->mapTo(within, QPoint(0, 0)));
    }
    return {};
}

} // namespace

class TestPresentation : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    // Requested once in initTestCase and handed to every hub fixture, so it must stay valid for
    // the whole run.
    QString m_token;

    void loadDemoPatient(CHubFixture& hub)
    {
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0001"));
        patient.setFirstName(QStringLiteral("Jane"));
        patient.setLastName(QStringLiteral("Doe"));
        hub.patients()->setPatientInfo(patient);
        // The recordset store keeps its own chart number, separate from the patient's, and the
        // load on the next line takes no argument, so this must be set before it.
        hub.recordsets()->setChartNo(QStringLiteral("K0001"));
        hub.recordsets()->loadRecordsetsFromServer();
        for (const CRecordset& r : hub.recordsets()->getRecordsets())
            hub.recordsets()->loadRecordsetImagesFromServer(r.getRecordsetKey());
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all test functions, so they can rely on a running
        // server and a token.
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_standin.errorText()));
        m_token = m_standin.requestUserToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    void placement()
    {
        QWidget host;
        auto* layout = new CPresentationLayout;
        host.setLayout(layout);
        QList<CSized*> widgets;
        // Indexed by type, so hints[3] belongs to the widget of type 3.
        const QSize hints[] = {{10, 10}, {18, 80}, {80, 18}, {36, 36}, {40, 200}, {500, 150}};
        for (int type = 0; type < 6; ++type) {
            widgets << new CSized(type, hints[type]);
            widgets.last()->setParent(&host);
            layout->addWidget(widgets.last());
        }
        // Type 9 lies outside the 0 to 5 used above and stands for a widget the layout has no
        // place for.
        auto* stray = new CSized(9, {20, 20});
        stray->setParent(&host);
        layout->addWidget(stray);
        layout->setReservedHeight(150);
        // Called directly, so the host need not be shown. The odd sizes bring out the rounding:
        // centring 80 in 701 gives 310.5, expected as 310.
        layout->setGeometry(QRect(0, 0, 1001, 701));
        // Only this widget gives way to the reserved height: 701 - 150 = 551. The edge widgets
        // below still use the full 701, for example 701 - 18 = 683 for type 2 and (701 - 200) / 2,
        // rounded down to 250, for type 4.
        QCOMPARE(widgets[0]->geometry(), QRect(0, 0, 1001, 551));
        QCOMPARE(widgets[1]->geometry(), QRect(0, 310, 18, 80));
        QCOMPARE(widgets[2]->geometry(), QRect(460, 683, 80, 18));
        QCOMPARE(widgets[3]->geometry(), QRect(965, 0, 36, 36));
        QCOMPARE(widgets[4]->geometry(), QRect(0, 250, 40, 200));
        QCOMPARE(widgets[5]->geometry(), QRect(0, 551, 1001, 150));
        // A new QWidget has a default geometry that is not null, so a null one shows that the
        // layout set it and did not merely pass the widget over.
        QVERIFY(stray->geometry().isNull());
        // Seven items were added, at indexes 0 to 6, so 7 is the first one past the end. Qt
        // expects null from a layout for an index out of range, which is how its own loops over
        // items end.
        QVERIFY(!layout->itemAt(7) && !layout->takeAt(-1));
    }

    void ratioOnScreen_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<float>("factor");
        QTest::newRow("150%") << "150%" << 1.5f;
        QTest::newRow("Fit") << "Fit" << 1.0f;
        // Without the percent sign the number is not used, and the picture stays fitted.
        QTest::newRow("no percent") << "150" << 1.0f;
        QTest::newRow("letters") << "x150%" << 1.0f;
    }
    void ratioOnScreen()
    {
        QFETCH(QString, setting);
        QFETCH(float, factor);
        // Declared before the stage, so it is destroyed after it and the settings outlive the
        // widgets that may read them.
        CHubFixture hub(m_standin.baseUrl(), m_token);
        hub.settings()->getSharingSettingData()->getView()->setRatioOnScreen(setting);
        SStage stage;
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        viewdeck::CView2D* view = stage.view(0);
        view->addImage({QStringLiteral("Photo_Lateral"), QStringLiteral("a.png"), QString()}, picture,
                       viewdeck::CView2D::FitToTile);
        // Fits again explicitly to get a baseline for the tile's present size. The factor applies
        // on top of this scale, not to the picture's own pixels: fitted at 2.0, "150%" has to give
        // 3.0.
        view->transformImageToFit(QString());
        const float fitted = view->scale();
        QVERIFY(fitted > 0);
        applyRatioOnScreen(view);
        QVERIFY2(qAbs(view->scale() - fitted * factor) < 1e-4f, qPrintable(QString::number(view->scale())));
    }

    void showingAndClosing()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        SStage stage;
        QVERIFY(QTest::qWaitForWindowExposed(&stage.main));
        // Both spies exist before the presentation opens, so the counts of 1 at the end also rule
        // out an emission while opening or pinning.
        QSignalSpy fullscreenClosed(stage.presentation, &CPresentationView::signalFullscreenClosed);
        QSignalSpy viewClosed(stage.presentation, &CPresentationView::signalPresentViewClosed);
        stage.presentation->showPresentation();
        // The window system may apply full screen later, hence the polling check. The checks after
        // it need that state to be reached.
        QTRY_VERIFY(stage.main.isFullScreen());
        QVERIFY(stage.presentation->isVisible());
        QCOMPARE(stage.widget->parentWidget(), stage.presentation);
        QVERIFY(!stage.presentation->toolBar()->isVisible());
        QVERIFY(stage.presentation->toolBarHandle()->isVisible());

        // Hover: the handle opens the tool bar; leaving closes it unless pinned.
        QEvent enter(QEvent::Enter);
        // Events are sent straight to the widget and handled before sendEvent returns, so the test
        // does not depend on where the real mouse pointer is.
        QApplication::sendEvent(stage.presentation->toolBarHandle(), &enter);
        QVERIFY(stage.presentation->toolBar()->isVisible());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(stage.presentation->toolBar(), &leave);
        QVERIFY(!stage.presentation->toolBar()->isVisible());
        QApplication::sendEvent(stage.presentation->toolBarHandle(), &enter);
        // Pinning happens while the bar is open; the same Leave event that closed it a moment ago
        // must now leave it visible.
        stage.presentation->toolBar()->pinToolBar()->findAction(23)->trigger();
        QApplication::sendEvent(stage.presentation->toolBar(), &leave);
        QVERIFY(stage.presentation->toolBar()->isVisible());

        // Pinning the strip shrinks the view widget by its height.
        const int full = stage.widget->height();
        auto* strip = qobject_cast<CViewerPresentationThumbnailViewer*>(stage.presentation->thumbnailViewer());
        QApplication::sendEvent(stage.presentation->thumbnailHandle(), &enter);
        QVERIFY(strip->isVisible());
        strip->pinButton()->click();
        // Polled because a layout change may only take effect once the event loop runs.
        QTRY_COMPARE(stage.widget->height(), full - strip->height());
        strip->pinButton()->click();
        QTRY_COMPARE(stage.widget->height(), full);

        stage.view(0)->setInfoText(viewdeck::CView::InfoTopLeft, QStringLiteral("left over"));
        stage.view(0)->setInfoVisible(viewdeck::CView::InfoTopLeft, true);
        stage.presentation->closePresentation();
        // Checked without waiting, so closePresentation must have reset the window state by the
        // time it returns. The window was shown normally before, so it must not come back
        // maximised either.
        QVERIFY(!stage.main.isFullScreen());
        QVERIFY(!stage.main.isMaximized());
        QVERIFY(!stage.presentation->isVisible());
        QCOMPARE(fullscreenClosed.count(), 1);
        QCOMPARE(viewClosed.count(), 1);
        for (viewdeck::CView* view : stage.widget->views())
            QVERIFY(!view->property(CPresentationView::kPatientInfoVisibleProperty).toBool());
        // The pin set earlier in this test must not carry over into the next presentation.
        QVERIFY(!stage.presentation->toolBar()->isPinned());
    }

    void closeButtonClearOfTopRightBox()
    {
        SStage stage;
        QVERIFY(QTest::qWaitForWindowExposed(&stage.main));
        const QString text = QStringLiteral("2024-02-01\nCephalogram");
        stage.view(1)->setInfoText(viewdeck::CView::InfoTopRight, text);
        stage.view(1)->setInfoVisible(viewdeck::CView::InfoTopRight, true);
        // The scene places the box in its own time, so this polls. An empty rectangle covers both
        // a box not found and one without a size yet.
        QTRY_VERIFY(!topRightBoxIn(stage.widget, &stage.main, text).isEmpty());
        // Measured against the view widget itself, so the value does not change with the widget's
        // position in a window and can be compared after closing.
        const double before = topRightBoxIn(stage.widget, stage.widget, text).top();

        stage.presentation->showPresentation();
        QVERIFY(QTest::qWaitForWindowExposed(stage.presentation));
        const QRect button = stage.presentation->closeButton()->geometry();
        // An empty rectangle intersects nothing, so without this check the overlap test below
        // would pass for a button that was never laid out.
        QVERIFY(stage.presentation->closeButton()->isVisible() && !button.isEmpty());
        // The box must be found and also be clear of the button; a missing box gives a null
        // rectangle, which would count as clear. Both are polled, since the scene moves the box
        // only after the presentation is open.
        QTRY_VERIFY2(!topRightBoxIn(stage.widget, stage.presentation, text).isEmpty()
                         && !topRightBoxIn(stage.widget, stage.presentation, text).intersects(button),
                     qPrintable(QStringLiteral("box %1,%2 %3x%4 under the close button %5,%6 %7x%8")
                                    .arg(topRightBoxIn(stage.widget, stage.presentation, text).x())
                                    .arg(topRightBoxIn(stage.widget, stage.presentation, text).y())
                                    .arg(topRightBoxIn(stage.widget, stage.presentation, text).width())
                                    .arg(topRightBoxIn(stage.widget, stage.presentation, text).height())
                                    .arg(button.x()).arg(button.y()).arg(button.width()).arg(button.height())));

        // Back in the tab, the box has its usual place.
        stage.presentation->closePresentation();
        QTRY_COMPARE(topRightBoxIn(stage.widget, stage.widget, text).top(), before);
    }

    void toolsAsSignals()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        SStage stage;
        CUIFXToolBar* common = stage.presentation->toolBar()->commonToolBar();
        QSignalSpy panning(stage.presentation, &CPresentationView::signalPanning);
        QSignalSpy zooming(stage.presentation, &CPresentationView::signalZooming);
        QSignalSpy length(stage.presentation, &CPresentationView::signalLength);
        // The actions are exclusive and each signal carries on or off as its first argument.
        // Action 0 turns panning on, which is the first emission.
        common->findAction(0)->trigger();
        QCOMPARE(panning.count(), 1);
        QCOMPARE(panning.last().at(0).toBool(), true);
        common->findAction(1)->trigger(); // releases Panning first
        // One emission for on and one for off. The release is a signal of its own, so a receiver
        // need not work out which tool was replaced.
        QCOMPARE(panning.count(), 2);
        QCOMPARE(panning.last().at(0).toBool(), false);
        QCOMPARE(zooming.last().at(0).toBool(), true);
        common->findAction(2)->trigger();
        QVERIFY(stage.presentation->isLengthToolChecked());
        QVERIFY(stage.presentation->toolBar()->isAnyToolActive());

        // The pointer releases Length and disables the controls until it exits.
        stage.presentation->toolBar()->pointerToolBar()->findAction(21)->trigger();
        QCOMPARE(length.last().at(0).toBool(), false);
        // The pointer action does not stay checked; whether the pointer is running shows in
        // isPointerDialogVisible instead.
        QVERIFY(!stage.presentation->toolBar()->pointerToolBar()->isItemChecked(21));
        QVERIFY(!stage.presentation->closeButton()->isEnabled());
        QVERIFY(stage.presentation->isPointerDialogVisible());
        stage.presentation->slotPointerExit();
        QVERIFY(stage.presentation->closeButton()->isEnabled());
        // False means there was no tool to cancel: Length was released by the pointer, and leaving
        // the pointer does not bring it back.
        QVERIFY(!stage.presentation->cancelActiveTool());
    }

    void patientInformationPerTile()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        loadDemoPatient(hub);
        SStage stage;
        CRecordsetImage ceph = demoImage(hub.recordsets(), QStringLiteral("20240201_0001.dcm"));
        QVERIFY(!ceph.getFileName().isEmpty());
        ceph.getKVATagKey() = SRecordsetKey(); // no valid date: matched by file name
        // Only the first tile is mapped to an image. The second stays out on purpose, so that its
        // property can be checked to remain false.
        stage.presentation->setViewImages({{stage.view(0), ceph}});
        stage.presentation->setPatientInfoVisible(true);
        // Writes the texts from the images and the visibility set in the two calls before it.
        // Changing the images later needs another call, as further down.
        stage.presentation->updatePatientInfo();
        const QString text = stage.view(0)->getInfoText(viewdeck::CView::InfoTopLeft);
        QVERIFY2(text.contains(QStringLiteral("\nRecordset: Initial (")), qPrintable(text));
        QVERIFY(stage.view(0)->property(CPresentationView::kPatientInfoVisibleProperty).toBool());
        QVERIFY(!stage.view(1)->property(CPresentationView::kPatientInfoVisibleProperty).toBool());

        // An image of no recordset of the patient: the patient line alone.
        CRecordsetImage stranger = ceph;
        // The copy already has the emptied key, so with this name neither key nor file name leads
        // to a recordset.
        stranger.setFileName(QStringLiteral("elsewhere.jpg"));
        stage.presentation->setViewImages({{stage.view(0), stranger}});
        stage.presentation->updatePatientInfo();
        QVERIFY(!stage.view(0)->getInfoText(viewdeck::CView::InfoTopLeft).contains(QStringLiteral("Recordset")));
        // The property was true after the first update, so one toggle has to turn it off for this
        // tile.
        stage.presentation->toggleViewPatientInfo(stage.view(0));
        QVERIFY(!stage.view(0)->property(CPresentationView::kPatientInfoVisibleProperty).toBool());
    }

    // The patient box of a tile, drawn as its view draws it over a mid-grey
    // and a light picture: its yellow text reads at 4.5:1.
    void patientBoxReadableOverPictures_data()
    {
        QTest::addColumn<QColor>("ground");
        QTest::newRow("mid grey") << QColor(0x80, 0x80, 0x80);
        QTest::newRow("light photo") << QColor(0xd8, 0xcc, 0xc0);
    }
    void patientBoxReadableOverPictures()
    {
        QFETCH(QColor, ground);
        CHubFixture hub(m_standin.baseUrl(), m_token);
        loadDemoPatient(hub);
        SStage stage;
        // Laid out as presentation mode opens.
        stage.presentation->arrangeWidgets(true);
        CRecordsetImage ceph = demoImage(hub.recordsets(), QStringLiteral("20240201_0001.dcm"));
        ceph.getKVATagKey() = SRecordsetKey();
        stage.presentation->setViewImages({{stage.view(0), ceph}});
        stage.presentation->setPatientInfoVisible(true);
        stage.presentation->updatePatientInfo();
        // Reaches the model behind the tile's top left box, so the scene below draws the very text
        // and state that updatePatientInfo produced.
        auto* controller = qobject_cast<viewdeck::CViewController*>(stage.view(0)->layoutTile()->controller());
        QVERIFY(controller);
        InformationModel* model = controller->topLeftInfo();
        QVERIFY(model->visible() && !model->text().isEmpty());
        quicktest::CHarness harness;
        // ground.name() yields a form such as #808080, which QML accepts as a colour. The window
        // stands in for the picture under the box.
        const QByteArray scene = "import QtQuick 2.9\nimport QtQuick.Window 2.2\n"
                                 "Window { width: 600; height: 200; color: '" + ground.name().toLatin1() + "'\n"
                                 "  Information { objectName: 'box'; model: _model; x: 10; y: 10 } }\n";
        // The address places the scene in the resource root, and QML looks up Information among
        // the files beside it. No harness.qml has to exist there; with another folder the type
        // would not resolve.
        QVERIFY(harness.load(scene, {{QStringLiteral("_model"), QVariant::fromValue(model)}},
                             QUrl(QStringLiteral("qrc:/harness.qml"))));
        QQuickItem* text = harness.items(QStringLiteral("informationText")).value(0);
        QVERIFY(text);
        const QImage picture = harness.frame();
        ktest::SOverlayValueText shown;
        shown.text = text->property("text").toString();
        // The item can be taller than its text, so the painted part is taken as centred: height 60
        // with content 40 starts at 10. Including the empty margin would have the check look at
        // pixels without glyphs.
        const double top = (text->height() - text->property("contentHeight").toDouble()) / 2;
        shown.glyphs = text->mapRectToScene(QRectF(0, top, text->property("contentWidth").toDouble(),
                                                   text->property("contentHeight").toDouble()));
        shown.picture = QRectF(0, 0, 600, 200);
        shown.color = text->property("color").value<QColor>();
        // Item coordinates are logical while a grabbed frame can have more pixels, so the ratio
        // goes along: at 2, x = 10 lies at pixel 20.
        const QStringList found = ktest::overlayLabelFindings({shown}, picture, harness.window()->devicePixelRatio(),
                                                              QStringLiteral("patient box"));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void viewerStrip()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        loadDemoPatient(hub);
        // A custom layout on the server that the visible list does not offer.
        const QString folder = getCustomLayoutFolder();
        // Also succeeds when the folder is already there, so a repeated run does no harm.
        QDir().mkpath(folder);
        QFile mine(folder + QStringLiteral("/Mine.lay"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("<?xml version=\"1.0\"?>\n<Layout Name=\"Mine\"/>\n");
        // Closing flushes the text to disk; the upload gets only the path and would otherwise find
        // an incomplete file.
        mine.close();
        QCOMPARE(CLayoutFileManager::uploadSystemFile(CLayoutFileManager::kCustomLayouts, mine.fileName(),
                                                      QStringLiteral("Mine.lay")),
                 0);
        hub.settings()->getSharingSettingData()->getView()->setImageModalityBox(
            {"Photo_Lateral", "Cephalo_Lateral", "Photo_PA"});

        CViewerPresentationThumbnailViewer strip;
        // A default recordset matches none of the patient's, which drives the fallback to the
        // first combo entry checked below.
        CRecordset unknown;
        strip.setCurrentRecordset(unknown);
        strip.refresh();
        const QVector<QString> builtIn = strip.builtInLayouts();
        QVERIFY(builtIn.contains(QStringLiteral("VWR_Frame1x2.lay")));
        QVERIFY(!strip.customLayouts().contains(QStringLiteral("Mine.lay")));
        // Equal counts mean that no custom layout was added to the list, although one now lies on
        // the server.
        QCOMPARE(strip.layoutList()->count(), builtIn.size());
        // Not among the patient's recordsets: the first one is chosen.
        QCOMPARE(strip.recordsetCombo()->currentIndex(), 0);

        // Images by "ImageModalityBox": the lateral photo before the cephalogram.
        for (int i = 0; i < strip.recordsetCombo()->count(); ++i) {
            // Recordsets are found by the start of their label, as the text goes on after the
            // name. Changing the index is what refills the image list read next.
            if (strip.recordsetCombo()->itemText(i).startsWith(QStringLiteral("Initial")))
                strip.recordsetCombo()->setCurrentIndex(i);
        }
        QStringList modalities;
        for (int row = 0; row < strip.imageList()->count(); ++row)
            modalities << static_cast<CRecordsetImageListWidgetItem*>(strip.imageList()->item(row))->getRecordsetImage().getModality();
        // Photo_PA is in the setting but has no image in this recordset, so it leaves no gap.
        QCOMPARE(modalities, (QStringList {"Photo_Lateral", "Cephalo_Lateral"}));

        // The list shown survives in the local setting.
        strip.imageButton()->click();
        QVERIFY(hub.settings()->getLocalSettingData()->isImagePresentationMode());
        strip.layoutButton()->click();
        QVERIFY(!hub.settings()->getLocalSettingData()->isImagePresentationMode());
    }

    void imageOrder()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        hub.settings()->getSharingSettingData()->getView()->setImageModalityBox({"Cephalo_Lateral", "3D_Photo", "Photo_PA"});
        CRecordsetImageListWidget list(nullptr, 0);
        // Adds one image the way the strip's order is meant to build up: insertRecordsetImageItem
        // picks the row itself from the modality and the items already there.
        auto add = [&list](const char* modality, const char* name) {
            CRecordsetImage image;
            image.setModality(QLatin1String(modality));
            image.setFileName(QLatin1String(name));
            insertRecordsetImageItem(&list, image);
        };
        add("Photo_PA", "pa");
        add("Unknown", "u");
        add("Cephalo_Lateral", "c1");
        add("Photo_3D", "3d");
        add("Cephalo_Lateral", "c2");
        QStringList names;
        for (int row = 0; row < list.count(); ++row)
            names << static_cast<CRecordsetImageListWidgetItem*>(list.item(row))->getRecordsetImage().getFileName();
        // Traced by insertion: pa; pa u; c1 pa u; c1 3d pa u; c2 c1 3d pa u. A modality missing
        // from the setting goes last, "Photo_3D" takes the place of "3D_Photo", and of two equal
        // modalities the later one goes in front.
        QCOMPARE(names, (QStringList {"c2", "c1", "3d", "pa", "u"}));
    }
};

// The moc file is included below because the Q_OBJECT class lives in this source file; without it
// the class's meta-object would be undefined at link time.
KALVORA_TEST_MAIN(TestPresentation)
#include "test_presentation.moc"
