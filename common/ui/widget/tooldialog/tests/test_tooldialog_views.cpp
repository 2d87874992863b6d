// The pointer helper and the magnifier frame against real views of the host
// widget, under Xvfb.
#include "ccolorbutton.h"
#include "cmagnifierwidget.h"
#include "layout/tile.h"
#include "controller/cviewcontroller2d.h"
#include "cpointertooldialog.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "layout/clayout.h"
#include "logcapture.h"
#include "painting/paintmodel.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTest>

using viewdeck::CView;
using viewdeck::CViewController;

namespace {

// Reaches the controller through the view's layout tile, so the view must already sit in one. The
// tests read state here because the view's setters end up in the controller.
CViewController* controllerOf(CView* view)
{
    return qobject_cast<CViewController*>(view->layoutTile()->controller());
}

// One view's pointer state as a single value, so a whole step can be checked with one comparison.
// Mode is 0 for pen, 1 for eraser and -1 for no drawing.
struct SPointerState
{
    bool enabled = false;
    int mode = 0;
    int size = 0;
    QString colour;
    bool operator==(const SPointerState& o) const
    {
        return enabled == o.enabled && mode == o.mode && size == o.size && colour == o.colour;
    }
};

// Gives text such as "{1, 0, 5, #ff0000}" for the warning in allViews.
char* toString(const SPointerState& s)
{
    return qstrdup(QStringLiteral("{%1, %2, %3, %4}").arg(s.enabled).arg(s.mode).arg(s.size).arg(s.colour).toUtf8());
}

} // namespace

class TestToolDialogViews : public QObject
{
    Q_OBJECT
private:
    // Every view of the widget in one state.
    static bool allViews(viewdeck::CWidget& widget, const SPointerState& expected)
    {
        const QList<CView*> views = widget.views();
        for (CView* view : views) {
            CViewController* c = controllerOf(view);
            const SPointerState got{c->pointerEnabled(), c->pointerDrawMode(), c->pointerBrushSize(),
                                    c->pointerBrushColor()};
            // Stops at the first view that differs and prints what it holds, since the failing
            // QVERIFY shows only the expected state.
            if (!(got == expected)) {
                qWarning("view state %s", toString(got));
                return false;
            }
        }
        // An empty list counts as a failure; otherwise a widget without views would pass each
        // check.
        return !views.isEmpty();
    }

    kalvora::CSettingData m_settings {nullptr};

private slots:
    // The settings must be in the store before a test shows the dialog, because the tool bar reads
    // its thickness and colour from there. Thickness 5 is one of the combo's entries, so it can be
    // selected.
    void initTestCase()
    {
        // QSignalSpy can record arguments only if their types are known to the meta-type system
        // under the names used in the signals.
        qRegisterMetaType<VFLOAT>("VFLOAT");
        qRegisterMetaType<VBOOL>("VBOOL");
        auto* pointer = m_settings.getSharingSettingData()->getTools()->getPointer();
        pointer->setStrokeThickness(5.0f);
        pointer->setStroke(QStringLiteral("#ff0000"));
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
    }
    // The store holds the address of a member of this object, so it is cleared before the object
    // goes away.
    void cleanupTestCase() { kalvora::CCommonstore::getInstance().setSettingData(nullptr); }

    // Walks through a whole pointer session on two views: pen, eraser, brush changes, eraser off,
    // reset, capture, exit and a second start. Each step relies on the state the one before it
    // left.
    void pointerModeOnEveryView()
    {
        CLogCapture log({QStringLiteral("CommonModule")});
        viewdeck::CWidget widget;
        widget.resize(800, 400);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QScopedPointer<viewdeck::CLayout> layout(new viewdeck::CLayout());
        // Two tiles side by side, each half the width, so that a change reaching only one view is
        // noticed.
        layout->createLayoutModel({viewdeck::STileInfo{QString(), QRectF(0, 0, 0.5, 1)},
                                   viewdeck::STileInfo{QString(), QRectF(0.5, 0, 0.5, 1)}});
        widget.setLayout(layout.data());
        widget.createViewsByLayout();
        QCOMPARE(widget.views().size(), 2);

        CPointerToolDialog dialog;
        CPointerToolDialogHelper helper(&widget, &dialog);
        QSignalSpy exits(&helper, &CPointerToolDialogHelper::signalPointerExit);
        QSignalSpy captures(&helper, &CPointerToolDialogHelper::signalPointerCaptureViewFrame);
        helper.applyPointerToViews();
        QVERIFY(helper.isDialogVisible());
        QVERIFY(dialog.toolBar()->isButtonChecked(CPointerToolBar::ePointer));
        // Pen mode with the brush from initTestCase: 5 pixels, red.
        QVERIFY(allViews(widget, {true, 0, 5, QStringLiteral("#ff0000")}));
        QVERIFY(log.contains(QStringLiteral("Pointer Pointer : 1")));
        // Logged even when the combo already stands at 5px, because loadPointerSettings calls the
        // thickness slot itself.
        QVERIFY(log.contains(QStringLiteral("Pointer thickness: 5")));
        QVERIFY(log.contains(QStringLiteral("Pointer color: #ff0000")));

        CUIFXToolBarEx* bar = dialog.toolBar()->getFirstToolBar();
        bar->findAction(CPointerToolBar::eEraser)->trigger();
        // Only the mode changes from 0 to 1; the eraser leaves size and colour alone.
        QVERIFY(allViews(widget, {true, 1, 5, QStringLiteral("#ff0000")}));
        QVERIFY(log.contains(QStringLiteral("Pointer Eraser : 1")));
        // A new thickness or colour while erasing changes the brush, not the mode.
        dialog.toolBar()->thicknessCombo()->setCurrentIndex(dialog.toolBar()->thicknessCombo()->findText("20px"));
        dialog.toolBar()->colorButton()->setColorName(QStringLiteral("#00ff00"));
        // Called by hand to send the colour on, as a change made by the user would.
        dialog.toolBar()->slotPointerColorChanged();
        QVERIFY(allViews(widget, {true, 1, 20, QStringLiteral("#00ff00")}));
        QVERIFY(log.contains(QStringLiteral("Pointer thickness: 20")));
        // Eraser off: no drawing until the pen is chosen again.
        bar->findAction(CPointerToolBar::eEraser)->trigger();
        // Mode -1 while pointer mode stays enabled, with the brush kept at 20 pixels and green.
        QVERIFY(allViews(widget, {true, -1, 20, QStringLiteral("#00ff00")}));
        QVERIFY(log.contains(QStringLiteral("Pointer Eraser : 0")));
        bar->findAction(CPointerToolBar::ePointer)->trigger();
        QVERIFY(allViews(widget, {true, 0, 20, QStringLiteral("#00ff00")}));

        // Watches the last view, so the reset is seen only if the loop gets past the first one.
        QSignalSpy wiped(controllerOf(widget.views().last())->paintModel(), &Painting::PaintModel::modelCleared);
        bar->findAction(CPointerToolBar::eResetPointer)->trigger();
        QCOMPARE(wiped.count(), 1);
        bar->findAction(CPointerToolBar::eCaptureViewFrame)->trigger();
        // The helper passes the capture request on once and does nothing else with it.
        QCOMPARE(captures.count(), 1);

        // Escape does nothing; the title bar's close ends pointer mode like Exit.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(exits.count(), 0);
        dialog.close();
        // One close gives one exit, although both closeEvent and the rejected signal can announce
        // it.
        QCOMPARE(exits.count(), 1);
        // The dialog refuses the close event, so being hidden here is the helper's work.
        QVERIFY(!dialog.isVisible());
        // The first clearing came from Reset Pointer, the second from the exit.
        QCOMPARE(wiped.count(), 2);
        QVERIFY(log.contains(QStringLiteral("Pointer Mode Exit")));
        QVERIFY(!controllerOf(widget.views().first())->pointerEnabled());
        QVERIFY(!controllerOf(widget.views().last())->pointerEnabled());

        // Showing again starts with the pen and the shared defaults.
        helper.applyPointerToViews();
        // The 20 pixels and green of the first session are gone, because showPointer loads the
        // shared settings again.
        QVERIFY(allViews(widget, {true, 0, 5, QStringLiteral("#ff0000")}));
        QCOMPARE(dialog.toolBar()->thicknessCombo()->currentText(), QStringLiteral("5px"));
        bar->findAction(CPointerToolBar::eExit)->trigger();
        // The Exit button adds one more exit to the one from the title bar.
        QCOMPARE(exits.count(), 2);
        QVERIFY(!helper.isDialogVisible());
    }

    // Exit with no view host yet still closes what it opened.
    void exitWithoutViews()
    {
        CLogCapture log({QStringLiteral("CommonModule")});
        CPointerToolDialog dialog;
        // With a null widget the slots still log and drive the dialog, but skip the views.
        CPointerToolDialogHelper helper(nullptr, &dialog);
        QSignalSpy exits(&helper, &CPointerToolDialogHelper::signalPointerExit);
        helper.applyPointerToViews();
        QVERIFY(helper.isDialogVisible());
        dialog.toolBar()->getFirstToolBar()->findAction(CPointerToolBar::eExit)->trigger();
        QVERIFY(log.contains(QStringLiteral("Pointer Mode Exit")));
        QCOMPARE(exits.count(), 1);
        QVERIFY(!helper.isDialogVisible());

        // A view widget given later is used.
        viewdeck::CWidget widget;
        widget.resize(400, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // The next call works on this widget's views; the dialog and its connections stay the
        // same.
        helper.setWidget(&widget);
        helper.applyPointerToViews();
        QVERIFY(allViews(widget, {true, 0, 5, QStringLiteral("#ff0000")}));
    }

    // Follows the frame from having no view, through driving one, to its layout and its effect
    // when hidden.
    void magnifierFrameDrivesItsView()
    {
        viewdeck::CWidget widget;
        widget.resize(600, 400);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto* view = qobject_cast<viewdeck::CView2D*>(widget.views().first());
        auto* c = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller());
        QVERIFY(c);
        // A ratio that differs from the 1.1 and 2.0 checked below, so any write by the frame shows
        // up.
        view->setMagnifierZoomRatio(3.0f);

        CMagnifierWidget frame(&widget);
        QCOMPARE(frame.zoomCombo()->count(), 10);
        QCOMPARE(frame.zoomCombo()->currentText(), QStringLiteral("110%"));
        QSignalSpy ratio(&frame, &CMagnifierWidget::zoomRatioChanged);
        // Nothing reaches a view before one is set.
        frame.zoomCombo()->activated(9);
        // The frame's own signal goes out even without a view; only the forwarding is missing, so
        // the controller keeps 3.0.
        QCOMPARE(ratio.count(), 1);
        QCOMPARE(c->magnifierZoomRatio(), 3.0f);

        frame.setView(view);
        frame.enhancementCheck()->setChecked(true);
        frame.show();
        // Emitting activated does not move the combo's current entry. It is still 110%, which is
        // what the view gets here.
        QCOMPARE(c->magnifierZoomRatio(), 1.1f);
        QVERIFY(c->magnifierZoomEnhan());
        frame.zoomCombo()->activated(9);
        // Entry 9, the last of the ten, stands for a ratio of 2.0.
        QCOMPARE(ratio.last().first().toFloat(), 2.0f);
        QCOMPARE(c->magnifierZoomRatio(), 2.0f);
        frame.enhancementCheck()->click();
        QVERIFY(!c->magnifierZoomEnhan());

        QSignalSpy closed(&frame, &CMagnifierWidget::closeBtnClicked);
        frame.closeButton()->click();
        QCOMPARE(closed.count(), 1);

        frame.placeOver(QRect(40, 50, 200, 150));
        // The height is the area's 150 plus the 30-pixel bar.
        QCOMPARE(frame.geometry(), QRect(40, 50, 200, 180));
        // The button's left edge lies 32 pixels in from the right, at x = 168.
        QCOMPARE(frame.closeButton()->pos(), QPoint(200 - 32, 0));
        // The bar starts at y = 150, directly below the covered area.
        QCOMPARE(frame.utilityBar()->geometry(), QRect(0, 150, 200, 30));

        view->setMagnifierViewerEnabled(true);
        QVERIFY(c->magnifierViewerEnabled());
        // Hiding the frame must also switch off the view's magnifier, which was turned on just
        // above.
        frame.hide();
        QVERIFY(!c->magnifierViewerEnabled());
    }
};

KALVORA_TEST_MAIN(TestToolDialogViews)
#include "test_tooldialog_views.moc"
