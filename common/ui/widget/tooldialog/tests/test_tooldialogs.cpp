// The pointer and reference-line tool bars, the memo and reference dialogs,
// the capture overlay and the busy animation, offscreen.
#include "canimationprogress.h"
#include "ccaptureoverlaywidget.h"
#include "buttonpicture.h"
#include "ccolorbutton.h"
#include "cmagnifierwidget.h"
#include "cmemotooldialog.h"
#include "cpointertoolbar.h"
#include "cpointertooldialog.h"
#include "creferencetooldialog.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "layoutcheck.h"
#include "modaldriver.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QToolBar>


namespace {

// The bars take an event handler pointer when they are built. This one ignores item changes, so
// the tests see only what the bars do themselves.
struct SNoHandler : CUIFXToolBarEx::IEventHandler
{
    void onToolBarItemChanged(CUIFXToolBarEx*, int, int, bool) override {}
};

// The shared pointer settings for one test.
struct SPointerSettings
{
    // Fills in the pointer values before publishing the settings, so a bar or dialog built
    // afterwards reads them from the common store. Declare this object before the widgets in a
    // test: locals die in reverse order, so the settings then outlive their readers.
    SPointerSettings(float thickness, const QString& colour)
        : settings(nullptr)
    {
        auto* pointer = settings.getSharingSettingData()->getTools()->getPointer();
        pointer->setStrokeThickness(thickness);
        pointer->setStroke(colour);
        kalvora::CCommonstore::getInstance().setSettingData(&settings);
    }
    // The destructor body runs before the settings member is destroyed, so the store never keeps
    // the address of a dead object and the next test starts with none.
    ~SPointerSettings() { kalvora::CCommonstore::getInstance().setSettingData(nullptr); }
    kalvora::CSettingData settings;
};

// Sends the event directly, so its effect can be checked on the next line without running the
// event loop. "button" is the one that changed and "buttons" those still held: a drag move passes
// NoButton with LeftButton, a release passes LeftButton with NoButton.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot whose name ends in _data only
// supplies the rows for the slot it is named after.
class TestToolDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Pins the visible order, ids, titles and thickness list of the pointer bar, then the order of
    // the reference-line bar.
    void pointerBarReadsInOrder()
    {
        SPointerSettings shared(1.0f, QStringLiteral("#ff0000"));
        SNoHandler handler;
        CPointerToolBar bar(&handler, nullptr, ~0);
        bar.initialize(&handler, ~0);
        CUIFXToolBarEx* tools = bar.getFirstToolBar();
        QVERIFY(tools);
        QCOMPARE(tools->getTitle(), QStringLiteral("Pointer"));
        QStringList order;
        const QList<QAction*> actions = tools->actions();
        for (QAction* action : actions) {
            // Buttons are listed by their tool tip. A widget whose action has neither data nor
            // tool tip was placed in the bar by hand: it is the combo, the colour button, or a
            // spacer, which is listed by its width, so a 5-pixel one reads "gap5".
            if (QWidget* w = tools->widgetForAction(action); w && !action->data().isValid() && action->toolTip().isEmpty())
                order << (w == bar.thicknessCombo() ? QStringLiteral("thickness")
                          : w == bar.colorButton()  ? QStringLiteral("colour")
                                                    : QStringLiteral("gap%1").arg(w->width()));
            else
                order << action->toolTip();
        }
        QCOMPARE(order, (QStringList{"Pointer", "Eraser", "thickness", "gap5", "colour", "Capture View Frame",
                                     "Reset Pointer", "Exit"}));
        struct SFlags { int id = 0; bool checkable = false; };
        // Ids 0 and 1 are modes that stay pressed, while 2 to 4 are one-shot commands and must not
        // be checkable.
        for (SFlags f : {SFlags{0, true}, {1, true}, {2, false}, {3, false}, {4, false}}) {
            QVERIFY(tools->findAction(f.id));
            QCOMPARE(tools->findAction(f.id)->isCheckable(), f.checkable);
        }
        QStringList items;
        for (int i = 0; i < bar.thicknessCombo()->count(); ++i) {
            items << bar.thicknessCombo()->itemText(i);
            // The item data holds the bare number and the text adds the unit, for example 7 and
            // "7px". Code that reads the data therefore needs no parsing of the label.
            QCOMPARE(bar.thicknessCombo()->itemData(i).toString() + QStringLiteral("px"), items.last());
        }
        // The steps are uneven and 6 is not among them; a row of storedThickness relies on that
        // gap, and its index 5 and 10 on "7px" and "50px".
        QCOMPARE(items, (QStringList{"1px", "2px", "3px", "4px", "5px", "7px", "10px", "15px", "20px", "30px", "50px"}));
        QCOMPARE(bar.colorButton()->size(), QSize(30, 30));
        QCOMPARE(bar.thicknessCombo()->width(), 70);
        // The bar has only its first tool bar to offer, so asking for one by these numbers gives
        // nothing.
        QVERIFY(!bar.createToolBar(2));
        QVERIFY(!bar.createToolBar(0));

        CReferenceLineToolBar lines(&handler, nullptr, ~0);
        lines.initialize(&handler, ~0);
        QCOMPARE(lines.getFirstToolBar()->getTitle(), QStringLiteral("Common"));
        QStringList tips;
        for (QAction* action : lines.getFirstToolBar()->actions())
            tips << action->toolTip();
        QCOMPARE(tips, (QStringList{"Horizontal Line", "Vertical Line", "Line Hide", "Eraser", "Delete All"}));
        QVERIFY(!lines.createToolBar(2));
    }

    // The icons the bars name are all in the resources.
    void iconsExist()
    {
        // QPixmap gives a null pixmap for a missing resource instead of failing, so a misspelt
        // icon name would otherwise show only as an empty button. Each name needs two files, such
        // as btn_exit.png and btn_exit_disable.png, and the failure message gives the name.
        SNoHandler handler;
        CPointerToolBar bar(&handler, nullptr, ~0); // registers the framework's images
        for (const char* name : {"btn_pointer", "btn_eraser", "btn_captureviewframe", "btn_resetall", "btn_exit",
                                 "btn_linehorizontal", "btn_linevertical", "btn_linehide", "btn_linereset"}) {
            QVERIFY2(!QPixmap(QStringLiteral(":/images/topicon/%1.png").arg(name)).isNull(), name);
            QVERIFY2(!QPixmap(QStringLiteral(":/images/topicon/%1_disable.png").arg(name)).isNull(), name);
        }
        CCaptureOverlayWidget overlay; // registers the cursor
        QVERIFY(!QPixmap(QStringLiteral(":/images/cursor/cur_capture.png")).isNull());
    }

    // Each row gives the stored value, the text shown after loading and the expected signals. Of
    // the last column the test uses only whether it is empty and its first value.
    void storedThickness_data()
    {
        QTest::addColumn<float>("stored");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QList<int>>("emitted");
        QTest::newRow("2.9 truncates") << 2.9f << "2px" << QList<int>{2, 2};
        // No item matches 6, so a freshly built combo stays on its first entry and a later load
        // has nothing to announce.
        QTest::newRow("6 is not offered") << 6.0f << "1px" << QList<int>{};
        QTest::newRow("first item") << 1.0f << "1px" << QList<int>{1};
    }

    // Checks the first load made by initialize, then a second one made by hand with the spies
    // attached, and last a choice made in the combo.
    void storedThickness()
    {
        QFETCH(float, stored);
        QFETCH(QString, current);
        QFETCH(QList<int>, emitted);
        SPointerSettings shared(stored, QStringLiteral("#00ff00"));
        SNoHandler handler;
        CPointerToolBar bar(&handler, nullptr, ~0);
        bar.initialize(&handler, ~0);
        QCOMPARE(bar.thicknessCombo()->currentText(), current);
        QCOMPARE(bar.getPointerColor(), QStringLiteral("#00ff00"));

        QSignalSpy thickness(&bar, &CPointerToolBar::signalPointerThicknessChanged);
        QSignalSpy colour(&bar, &CPointerToolBar::signalPointerColorChanged);
        // Index 5 is "7px", which none of the rows store. Without this move the combo could
        // already stand on the stored value and the load would change no index. The signal from
        // the move itself is cleared on the next line.
        bar.thicknessCombo()->setCurrentIndex(5); // a different start: the load moves it
        thickness.clear();
        bar.loadPointerSettings();
        QList<int> got;
        for (const QList<QVariant>& args : qAsConst(thickness))
            got << args.first().toInt();
        // One load that finds its item reports the thickness twice: a stored 2.9 is cut to 2 and
        // gives 2, 2. A load that finds none reports nothing and leaves the combo on the "7px" set
        // above.
        QCOMPARE(got.isEmpty(), emitted.isEmpty());
        if (!emitted.isEmpty())
            QCOMPARE(got, (QList<int>{emitted.first(), emitted.first()}));
        else
            QCOMPARE(bar.thicknessCombo()->currentText(), QStringLiteral("7px"));
        // The colour is reported once per load, even when the thickness was not found, and moving
        // the combo by hand does not report it.
        QCOMPARE(colour.count(), 1);
        QCOMPARE(colour.first().first().toString(), QStringLiteral("#00ff00"));

        bar.thicknessCombo()->setCurrentIndex(10);
        QCOMPARE(thickness.last().first().toInt(), 50);
        QCOMPARE(bar.getPointerThickness(), 50);
    }

    // Picks the same colour twice. The second pick changes nothing, yet it must still emit, so
    // listeners cannot treat the signal as a change of value.
    void pickedColourEmitsEveryTime()
    {
        SPointerSettings shared(3.0f, QStringLiteral("#ffffff"));
        SNoHandler handler;
        CPointerToolBar bar(&handler, nullptr, ~0);
        bar.initialize(&handler, ~0);
        QSignalSpy colour(&bar, &CPointerToolBar::signalPointerColorChanged);
        for (int i = 0; i < 2; ++i) {
            CModalDriver driver;
            // The expectation has to be set before the click, because the click opens a modal
            // dialog and does not return until that is closed. Returning false passes over a
            // widget that is not the colour dialog.
            driver.expect([](QWidget* w) {
                auto* dialog = qobject_cast<QColorDialog*>(w);
                if (!dialog)
                    return false;
                dialog->setCurrentColor(QColor(10, 20, 200));
                dialog->accept();
                return true;
            });
            bar.colorButton()->click();
            QVERIFY(!driver.pending());
        }
        QCOMPARE(colour.count(), 2);
        // The colour is reported as lower-case hex with two digits a channel: 10, 20, 200 becomes
        // 0a, 14, c8.
        QCOMPARE(colour.at(1).first().toString(), QStringLiteral("#0a14c8"));
    }

    // The dialog never closes itself: leaving is only announced, and whoever listens to the exit
    // signal decides what happens.
    void pointerDialogKeysAndClose()
    {
        SPointerSettings shared(4.0f, QStringLiteral("#123456"));
        CPointerToolDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pointer"));
        QCOMPARE(dialog.width(), 380);
        QSignalSpy exits(&dialog, &CPointerToolDialog::signalPointerExit);
        QSignalSpy pointer(&dialog, &CPointerToolDialog::signalPointerPointer);
        QSignalSpy shown(&dialog, &CPointerToolDialog::signalPointerShown);
        // Showing the dialog this way also switches the pointer tool on, so the spies must be in
        // place before the call.
        dialog.showPointer();
        QVERIFY(dialog.toolBar()->isVisible());
        QVERIFY(dialog.toolBar()->getFirstToolBar()->isVisible());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(pointer.last().first().toBool(), true);
        QVERIFY(dialog.toolBar()->isButtonChecked(CPointerToolBar::ePointer));
        QCOMPARE(dialog.pointerThickness(), 4);
        QCOMPARE(dialog.pointerColor(), QStringLiteral("#123456"));

        // QDialog would normally reject and hide on Escape. Here the key must neither hide the
        // dialog nor ask for an exit.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(exits.count(), 0);
        // close() returns false when the close event is refused. The request still reaches the
        // listeners as an exit signal with true, and the Exit button below adds a second one.
        QVERIFY(!dialog.close());
        QVERIFY(dialog.isVisible());
        QCOMPARE(exits.count(), 1);
        QCOMPARE(exits.first().first().toBool(), true);
        dialog.toolBar()->getFirstToolBar()->findAction(CPointerToolBar::eExit)->trigger();
        QCOMPARE(exits.count(), 2);
        QVERIFY(dialog.isVisible());
    }

    // Opacity is rounded up to the next tenth and capped at 100%: 0.35 is 3.5 tenths, so it shows
    // 40%, and 0.05 shows 10%.
    void memoDialogOpens_data()
    {
        QTest::addColumn<int>("font");
        QTest::addColumn<float>("alpha");
        QTest::addColumn<QString>("fontShown");
        QTest::addColumn<QString>("opacityShown");
        QTest::newRow("7 shows 8, 0.35 rounds up") << 7 << 0.35f << "8" << "40%";
        QTest::newRow("0.05 rounds up") << 12 << 0.05f << "12" << "10%";
        // As a float, 0.3 is slightly more than three tenths, so plain rounding up in double
        // precision would show 40%. This row guards the exact tenths.
        QTest::newRow("an exact tenth stays") << 20 << 0.3f << "20" << "30%";
        QTest::newRow("none") << 6 << 0.0f << "6" << "0%";
        QTest::newRow("above one") << 14 << 1.5f << "14" << "100%";
    }

    // Only entry 1 of each style array is filled, which pins it as the entry the dialog shows. The
    // label colour is the background and the line colour is the text.
    void memoDialogOpens()
    {
        QFETCH(int, font);
        QFETCH(float, alpha);
        QFETCH(QString, fontShown);
        QFETCH(QString, opacityShown);
        viewdeck::SOverlayStyleInfo style;
        style.labelStyles[1].fontSize = font;
        style.labelStyles[1].alpha = alpha;
        style.labelStyles[1].strColor = QStringLiteral("#445566");
        style.lineStyles[1].strColor = QStringLiteral("#abcdef");
        CMemoToolDialog dialog(style);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Memo Property"));
        QCOMPARE(dialog.fontSizeCombo()->currentText(), fontShown);
        QCOMPARE(dialog.opacityCombo()->currentText(), opacityShown);
        QCOMPARE(dialog.backColorButton()->getColorName(), QStringLiteral("#445566"));
        QCOMPARE(dialog.textColorButton()->getColorName(), QStringLiteral("#abcdef"));
    }

    void memoDialogOkAndCancel()
    {
        // The spy stores the signal's argument in a QVariant, so the type must be registered
        // before a spy is attached.
        qRegisterMetaType<viewdeck::SOverlayStyleInfo>();
        viewdeck::SOverlayStyleInfo style;
        // Gives the fields the dialog has no control for recognisable values, to prove that they
        // come through an edit. The style colour differs per entry, for example "#000002" for
        // entry 2, so a copy from one entry to the others would show.
        for (int i = 0; i < 4; ++i) {
            style.lineStyles[i].penStyle = 3;
            style.lineStyles[i].width = 5.5f;
            style.lineStyles[i].alpha = 0.2f;
            style.labelStyles[i].strStyleColor = QStringLiteral("#0000%1").arg(i, 2, 10, QLatin1Char('0'));
        }
        {
            // Cancel must send nothing; the inner scope ends this dialog and its spy before the
            // one for OK is built.
            CMemoToolDialog dialog(style);
            QSignalSpy done(&dialog, &CMemoToolDialog::signalEditMemoPropertyDone);
            dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
            QCOMPARE(done.count(), 0);
        }
        CMemoToolDialog dialog(style);
        dialog.show();
        QSignalSpy done(&dialog, &CMemoToolDialog::signalEditMemoPropertyDone);
        dialog.fontSizeCombo()->setCurrentIndex(dialog.fontSizeCombo()->findText(QStringLiteral("16")));
        dialog.opacityCombo()->setCurrentIndex(dialog.opacityCombo()->findText(QStringLiteral("60%")));
        dialog.textColorButton()->setColorName(QStringLiteral("#ff0000"));
        dialog.backColorButton()->setColorName(QStringLiteral("#00ff00"));
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(done.count(), 1);
        const auto edited = done.first().first().value<viewdeck::SOverlayStyleInfo>();
        // OK writes the edit to all four entries, although only one was shown on opening. Label
        // entry 3 is the exception for opacity and stays opaque at 1.0 while the others take 0.6.
        // The lines get alpha 1.0 in place of the 0.2 they came with, but keep pen style and
        // width.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(edited.labelStyles[i].fontSize, 16);
            QCOMPARE(edited.labelStyles[i].strColor, QStringLiteral("#00ff00"));
            QCOMPARE(edited.labelStyles[i].alpha, i == 3 ? 1.0f : 0.6f);
            QCOMPARE(edited.labelStyles[i].strStyleColor, style.labelStyles[i].strStyleColor);
            QCOMPARE(edited.lineStyles[i].strColor, QStringLiteral("#ff0000"));
            QCOMPARE(edited.lineStyles[i].alpha, 1.0f);
            QCOMPARE(edited.lineStyles[i].penStyle, 3);
            QCOMPARE(edited.lineStyles[i].width, 5.5f);
        }
    }

    // The dialog keeps a fixed offset from the lower left of its window, both when shown and after
    // the window moves.
    void referenceDialogFollowsTheWindow()
    {
        QMainWindow window;
        window.setGeometry(100, 120, 900, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        CReferenceToolDialog dialog(&window);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Reference Line"));
        QSignalSpy horizontal(&dialog, &CReferenceToolDialog::signalHorizontalLineClicked);
        dialog.show();
        // Reads the geometry anew on each call, so the same formula serves before and after the
        // move. For a client area at 100, 120 sized 900 by 700 the bottom is 819, so the dialog
        // belongs at x 403 and y 786 minus its own height.
        const auto expected = [&] {
            const QRect g = window.geometry();
            return QPoint(g.x() + 303, g.bottom() - dialog.height() - 33);
        };
        QCOMPARE(dialog.pos(), expected());
        window.move(300, 200);
        // Retries for a while, since the position may settle only once the move has gone through
        // the event loop. The check right after show() has no such allowance.
        QTRY_COMPARE(dialog.pos(), expected());
        CReferenceLineToolBar* bar = dialog.toolBar();
        // Showing the dialog selects the horizontal line tool and announces it. With no lines
        // counted yet there is nothing to hide, so that button is disabled.
        QVERIFY(bar->isButtonChecked(CReferenceLineToolBar::eHorizontalLine));
        QCOMPARE(horizontal.last().first().toBool(), true);
        QVERIFY(!bar->isButtonEnabled(CReferenceLineToolBar::eLineHide));
    }

    void referenceDialogButtonsFollowTheLines()
    {
        CReferenceToolDialog dialog;
        CReferenceLineToolBar* bar = dialog.toolBar();
        QSignalSpy eraser(&dialog, &CReferenceToolDialog::signalItemEraserClicked);
        QSignalSpy reset(&dialog, &CReferenceToolDialog::signalResetAllClicked);
        QSignalSpy exits(&dialog, &CReferenceToolDialog::signalExitClicked);
        // The count is set before the first show, and the show must respect it: with two lines the
        // hide button starts enabled.
        dialog.setReferenceLineCount(2);
        dialog.show();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->getFirstToolBar()->isVisible());
        QVERIFY(bar->isButtonEnabled(CReferenceLineToolBar::eLineHide));
        QVERIFY(bar->isButtonChecked(CReferenceLineToolBar::eHorizontalLine));
        // The tools exclude each other, so choosing the eraser releases the horizontal line.
        bar->getFirstToolBar()->findAction(CReferenceLineToolBar::eEraser)->trigger();
        QVERIFY(bar->isButtonChecked(CReferenceLineToolBar::eEraser));
        QVERIFY(!bar->isButtonChecked(CReferenceLineToolBar::eHorizontalLine));
        QCOMPARE(eraser.last().first().toBool(), true);
        dialog.setHideLineChecked(true);
        QVERIFY(bar->isButtonChecked(CReferenceLineToolBar::eLineHide));
        dialog.setHideLineChecked(false);
        QVERIFY(!bar->isButtonChecked(CReferenceLineToolBar::eLineHide));

        // Dropping to zero lines disables the hide button but leaves it checked. It also releases
        // the eraser and sends its signal with false, so listeners leave erasing mode too.
        dialog.setReferenceLineCount(0);
        QVERIFY(!bar->isButtonEnabled(CReferenceLineToolBar::eLineHide));
        QVERIFY(bar->isButtonChecked(CReferenceLineToolBar::eLineHide));
        QVERIFY(!bar->isButtonChecked(CReferenceLineToolBar::eEraser));
        QCOMPARE(eraser.last().first().toBool(), false);
        bar->getFirstToolBar()->findAction(CReferenceLineToolBar::eDeleteAll)->trigger();
        QCOMPARE(reset.count(), 1);

        // The count survives hiding and decides the next show.
        dialog.hide();
        dialog.setReferenceLineCount(1);
        dialog.show();
        QVERIFY(bar->isButtonEnabled(CReferenceLineToolBar::eLineHide));

        // Unlike the pointer dialog, this one treats Escape as a request to exit. Both Escape and
        // close() only send the signal, and the dialog stays visible.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(exits.count(), 1);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.close());
        QCOMPARE(exits.count(), 2);
        QVERIFY(dialog.isVisible());
    }

    // Under the skin each button of the magnifier's frame, its close button
    // too, shows a readable picture or text in every state.
    void magnifierButtonsReadable()
    {
        QWidget window;
        // The window is dressed before the frame is created and shown, so that the buttons are
        // examined as they look under the skin.
        QVERIFY(ktest::dressAsMainWindow(&window));
        window.resize(400, 400);
        CMagnifierWidget frame(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // An empty list means that no button had a problem; otherwise the failure message prints
        // the findings one to a line.
        const QStringList found = ktest::buttonFindings(&frame);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Follows a selection drag through a plain click, a drag to the left, a drag past the edge and
    // a right-click cancel, all on one overlay of 200 by 100.
    void captureRegionDrag()
    {
        QWidget host;
        host.resize(400, 300);
        host.show();
        CCaptureOverlayWidget overlay(&host);
        QSignalSpy cancel(&overlay, &CCaptureOverlayWidget::signalCancelCapture);
        overlay.setWithOverlay(true);
        QCOMPARE(overlay.captureButton()->text(), QStringLiteral("Capture (with Overlay)"));
        overlay.showForRegion(QRect(0, 0, 200, 100));
        QVERIFY(overlay.isVisible());
        QVERIFY(!overlay.captureButton()->isVisible());

        // A plain click leaves the buttons hidden.
        mouse(&overlay, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
        mouse(&overlay, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::LeftButton, Qt::NoButton);
        QVERIFY(!overlay.captureButton()->isVisible());

        mouse(&overlay, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
        mouse(&overlay, QEvent::MouseMove, QPoint(10, 80), Qt::NoButton, Qt::LeftButton);
        mouse(&overlay, QEvent::MouseButtonRelease, QPoint(10, 80), Qt::LeftButton, Qt::NoButton);
        // The drag runs left and down from 50, 50 to 10, 80, so the corners must be put in order.
        // The size is the plain distance, 40 by 30, not the inclusive pixel count.
        QCOMPARE(overlay.getCaptureRect(), QRect(10, 50, 40, 30));
        QVERIFY(overlay.captureButton()->isVisible());
        QVERIFY(overlay.captureWithoutOverlayButton()->isVisible());
        QCOMPARE(overlay.buttonBox()->geometry().center(), QRect(10, 50, 40, 30).center());
        // Events still waiting, such as a layout pass, must not push the buttons off the centre of
        // the selection.
        QCoreApplication::processEvents();
        QCOMPARE(overlay.buttonBox()->geometry().center(), QRect(10, 50, 40, 30).center());

        // Past the edge the frame stops at the edge.
        mouse(&overlay, QEvent::MouseButtonPress, QPoint(150, 60), Qt::LeftButton, Qt::LeftButton);
        // A new press hides the buttons left from the previous selection at once, before any
        // movement.
        QVERIFY(!overlay.captureButton()->isVisible());
        mouse(&overlay, QEvent::MouseMove, QPoint(260, -40), Qt::NoButton, Qt::LeftButton);
        // The pointer at 260, -40 is held to 200, 0, so the frame spans 150 to 200 across and 0 to
        // 60 down.
        QCOMPARE(overlay.getCaptureRect(), QRect(150, 0, 50, 60));
        mouse(&overlay, QEvent::MouseButtonRelease, QPoint(260, -40), Qt::LeftButton, Qt::NoButton);

        QCOMPARE(cancel.count(), 0);
        // A right click cancels exactly once, although both press and release are delivered.
        mouse(&overlay, QEvent::MouseButtonPress, QPoint(20, 20), Qt::RightButton, Qt::RightButton);
        mouse(&overlay, QEvent::MouseButtonRelease, QPoint(20, 20), Qt::RightButton, Qt::NoButton);
        QCOMPARE(cancel.count(), 1);
    }

    // Covers the mode with a given area instead of a dragged one, first with an area smaller than
    // the button box and then with a larger one.
    void captureCentredAndButtons()
    {
        QWidget host;
        host.resize(600, 500);
        host.show();
        CCaptureOverlayWidget overlay(&host);
        QSignalSpy capture(&overlay, &CCaptureOverlayWidget::signalCapture);
        overlay.showCentered(QRect(200, 200, 60, 40));
        const QSize box = overlay.buttonBox()->size();
        // An area of 60 by 40 cannot hold the buttons, so the overlay grows to the size of the
        // button box. It keeps the area's centre, and the frame inside still marks the true 60 by
        // 40.
        QCOMPARE(overlay.size(), box);
        QCOMPARE(overlay.geometry().center(), QRect(200, 200, 60, 40).center());
        QCOMPARE(overlay.selectionFrame()->geometry(),
                 QRect((box.width() - 60) / 2, (box.height() - 40) / 2, 60, 40));
        // Nothing was dragged, so the capture rectangle stays null; the button is nevertheless
        // ready to use.
        QCOMPARE(overlay.getCaptureRect(), QRect());
        QVERIFY(overlay.captureButton()->isVisible());
        QVERIFY(!overlay.captureWithoutOverlayButton()->isVisible());
        QCOMPARE(overlay.captureButton()->text(), QStringLiteral("Capture"));

        overlay.showCentered(QRect(10, 20, 400, 300));
        // Once the area is larger than the button box, the overlay takes exactly its geometry and
        // the frame fills it.
        QCOMPARE(overlay.geometry(), QRect(10, 20, 400, 300));
        QCOMPARE(overlay.selectionFrame()->geometry(), QRect(0, 0, 400, 300));

        overlay.setWithOverlay(true);
        overlay.captureButton()->click();
        overlay.captureWithoutOverlayButton()->click();
        QCOMPARE(capture.count(), 2);
        // The signal's argument tells the two buttons apart: true captures with the overlay, false
        // without it.
        QCOMPARE(capture.at(0).first().toBool(), true);
        QCOMPARE(capture.at(1).first().toBool(), false);
    }

    void animationPlaysItsFrames()
    {
        QTemporaryDir dir;
        QStringList frames;
        for (int i = 0; i < 16; ++i) {
            // Writes sixteen small frames, each a different shade of red, to a directory that is
            // removed when the test ends.
            QImage frame(35, 26, QImage::Format_ARGB32);
            frame.fill(QColor(i * 10, 0, 0));
            frames << dir.filePath(QStringLiteral("f%1.png").arg(i));
            QVERIFY(frame.save(frames.last()));
        }
        CAnimationProgress orphan(frames);
        // Without a parent there is nothing to centre on or dim, so start() must neither show the
        // widget nor run the animation.
        orphan.start();
        QVERIFY(!orphan.isVisible());
        QCOMPARE(orphan.label()->animation()->state(), QAbstractAnimation::Stopped);

        QWidget parent;
        parent.setGeometry(50, 60, 400, 300);
        parent.show();
        // Created on the heap so that the test can delete it at the end, while its parent is still
        // alive.
        auto* progress = new CAnimationProgress(frames, &parent);
        QCOMPARE(progress->size(), QSize(35, 26));
        QVariantAnimation* animation = progress->label()->animation();
        QCOMPARE(animation->duration(), 2000);
        QCOMPARE(animation->loopCount(), 1000);
        QCOMPARE(animation->endValue().toInt(), 16);
        // About 125 ms a frame.
        animation->setCurrentTime(130);
        // The value runs to 16 over 2000 ms and is cut to a whole number: 130 ms gives 1.04 and so
        // frame 1, and 1990 ms gives 15.92 and so frame 15.
        QCOMPARE(progress->label()->shownFrame(), 1);
        animation->setCurrentTime(1990);
        QCOMPARE(progress->label()->shownFrame(), 15);
        animation->setCurrentTime(2130); // the second loop
        QCOMPARE(progress->label()->shownFrame(), 1);
        // Returns to frame 15 before the jump to the end. The label must then go on showing it
        // when the value becomes 16, for which there is no picture.
        animation->setCurrentTime(1990);
        animation->setCurrentTime(animation->totalDuration()); // the end value 16: one past the last frame
        QCOMPARE(animation->currentValue().toInt(), 16);
        QCOMPARE(progress->label()->shownFrame(), 15);

        progress->start();
        QVERIFY(progress->isVisible());
        QCOMPARE(animation->state(), QAbstractAnimation::Running);
        const QPoint topLeft = parent.mapToGlobal(QPoint(0, 0));
        // The widget is placed in screen coordinates, centred over its parent: half of 365 and of
        // 274 in whole pixels is 182, 137.
        QCOMPARE(progress->pos(), topLeft + QPoint((400 - 35) / 2, (300 - 26) / 2));
        CDimWidget* dim = progress->dimWidget();
        QVERIFY(dim->isVisible());
        // The dimming widget covers exactly the parent's area on the screen.
        QCOMPARE(dim->geometry(), QRect(topLeft, QSize(400, 300)));
        QVERIFY(qAbs(dim->windowOpacity() - 0.7) < 0.01); // kept in 8 bits
        QCOMPARE(dim->palette().color(QPalette::Inactive, QPalette::Window), QColor(Qt::darkGray));
        progress->setDimOpacity(0.4);
        QVERIFY(qAbs(dim->windowOpacity() - 0.4) < 0.01);
        // QPointer turns null when its object is destroyed, which shows that deleting the progress
        // widget takes the dimming widget with it at once.
        QPointer<CDimWidget> guard(dim);
        delete progress;
        QVERIFY(!guard);
    }
};

// The test class uses Q_OBJECT inside a source file, so its moc output has to be included here
// too.
KALVORA_TEST_MAIN(TestToolDialogs)
#include "test_tooldialogs.moc"
