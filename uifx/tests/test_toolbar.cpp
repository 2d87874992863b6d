// Tool-bar widgets under the offscreen platform: release semantics of the
// buttons, grouped bars, container routing and the main bar, the chart and
// image-edit bars, and the control-panel item container.
#include "canalysischarttoolbar.h"
#include "cimageedittoolbar.h"
#include "ctestenvironment.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxgroupedtoolbar.h"
#include "cuifxmenuex.h"
#include "cuifxtoolbar.h"
#include "cuifxtoolbuttonaction.h"
#include "cviewanalysistoolbar.h"
#include "ccomparingtoolbar.h"
#include "cmorphingtoolbar.h"
#include "csimulationtoolbar.h"
#include "logcapture.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include "cpatientcharttoolbar.h"
#include "cpatientpracticetoolbar.h"
#include <QtTest>

namespace {

// Records every report of every bar, as "bar:item:1/0".
template <class IHandler>
class CRecorderOf : public IHandler
{
public:
    // Kept in order of arrival, because the tests check which report comes first as well as which
    // reports arrive.
    QStringList events;
    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override
    {
        // The group id is left out of the text, so the expected lists depend only on bar, item and
        // state. A click on a plain button is recorded with state 0, for example "7:4:0".
        Q_UNUSED(nActionGroupId);
        events << QStringLiteral("%1:%2:%3").arg(pToolBar->getToolBarId().toInt()).arg(nItemId).arg(bChecked ? 1 : 0);
    }
};
using CRecorder = CRecorderOf<CViewAnalysisToolBar::IEventHandler>;
using CChartRecorder = CRecorderOf<CAnalysisChartToolBar::IEventHandler>;
using CEditRecorder = CRecorderOf<CImageEditToolBar::IEventHandler>;

QToolButton* buttonOf(QToolBar* bar, int itemId)
{
    // The cast is unchecked, so the bar passed in has to be a CUIFXToolBarEx. The result is the
    // button widget that the tool bar made for the action, which is what a simulated mouse click
    // needs; an action shown by another kind of widget gives null.
    auto* toolBar = static_cast<CUIFXToolBarEx*>(bar);
    return qobject_cast<QToolButton*>(toolBar->widgetForAction(toolBar->findAction(itemId)));
}

// Item ids and inserted widgets of a bar, in the bar's order.
QStringList layoutOf(CUIFXToolBarEx* bar)
{
    QStringList out;
    for (QAction* action : bar->actions()) {
        // Item actions are recognised first and listed by id. What remains are actions that carry
        // an inserted widget, and these are told apart by the widget's type.
        if (auto* item = qobject_cast<CUIFXToolButtonAction*>(action)) {
            out << QString::number(item->getItemId());
            continue;
        }
        // A label without text stands for a divider and is written as "|", a label with text
        // appears as that text. Other widgets are left out, so a new kind of inserted widget would
        // go unnoticed until it is added here.
        QWidget* widget = bar->widgetForAction(action);
        if (qobject_cast<QComboBox*>(widget))
            out << QStringLiteral("zoom");
        else if (qobject_cast<QSlider*>(widget))
            out << QStringLiteral("slider");
        else if (auto* label = qobject_cast<QLabel*>(widget))
            out << (label->text().isEmpty() ? QStringLiteral("|") : label->text());
    }
    return out;
}

// Builds an item with a fixed icon name and a tooltip made from its id, so item 1 can be checked
// by "tip 1". Without offIcon the item uses the same picture for its checked and unchecked state.
SToolBarItemInfo item(int id, bool checkable, bool autoRelease, const QString& offIcon = QString())
{
    return {id, QStringLiteral("btn_line"), QString(), QStringLiteral("tip %1").arg(id), checkable, autoRelease, 0,
            offIcon};
}

} // namespace

// Drives the tool bars through clicks and program calls and compares what they report, show and
// keep checked. Most tests build a container, call reinitialize to create its bars and then look
// buttons up by id. The recorders stand in for the event handlers, and layoutOf gives the order of
// buttons and inserted widgets as text.
class TestToolBar : public QObject
{
    Q_OBJECT
private slots:
    void clicksAndRelease_data()
    {
        QTest::addColumn<bool>("exclusive");
        QTest::addColumn<QString>("script"); // c<id> click, p<id> program check
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("checked"); // checked ids afterwards
        // Items: 1 and 2 auto-release, 3 checkable only, 4 a plain button.
        QTest::newRow("exclusive: two clicks") << true << "c1 c1" << QStringList({"7:1:1", "7:1:0"}) << "";
        // Three steps give two reports, one on and one off. The first click on a button that the
        // program checked does not take it off again; only the second one does.
        QTest::newRow("exclusive: program-checked, first click keeps")
            << true << "p1 c1 c1" << QStringList({"7:1:1", "7:1:0"}) << "";
        QTest::newRow("non-exclusive: click releases at once")
            << false << "c1 c1" << QStringList({"7:1:1", "7:1:0"}) << "";
        // Item 3 is checkable without auto-release and stays down. Clicking 2 first reports 1 as
        // released and then 2 as checked, so a handler ends the old tool before it starts the new
        // one.
        QTest::newRow("non-exclusive: A then B releases A first")
            << false << "c3 c1 c2" << QStringList({"7:3:1", "7:1:1", "7:1:0", "7:2:1"}) << "2 3";
        // Item 4 cannot be checked, but its click still releases item 1, and that release is
        // reported before the click itself.
        QTest::newRow("non-exclusive: plain button releases the tool")
            << false << "c1 c4" << QStringList({"7:1:1", "7:1:0", "7:4:0"}) << "";
        QTest::newRow("non-exclusive: program check is silent")
            << false << "p3 p4" << QStringList() << "3";
    }

    void clicksAndRelease()
    {
        QFETCH(bool, exclusive);
        QFETCH(QString, script);
        QFETCH(QStringList, events);
        QFETCH(QString, checked);
        QWidget host;
        // Allocated on the heap because the host, as its parent, deletes it.
        auto* bar = new CUIFXToolBar(&host);
        CRecorder recorder;
        bar->setEventHandler(&recorder);
        // This is the number in front of each expected event, as in "7:1:1".
        bar->setToolBarId(7);
        const SToolBarItemInfo items[] = {item(1, true, true), item(2, true, true), item(3, true, false),
                                          item(4, false, true)};
        bar->addButtons(items, 4, exclusive);
        // Shown before the clicks, so that the buttons are laid out and can take mouse events.
        host.show();
        for (const QString& step : script.split(QLatin1Char(' '))) {
            // The first character of a step is the action and the rest is the item id, so "c3"
            // clicks item 3 and "p3" checks it from the program.
            const int id = step.mid(1).toInt();
            if (step.startsWith(QLatin1Char('c')))
                QTest::mouseClick(buttonOf(bar, id), Qt::LeftButton);
            else
                bar->setItemChecked(id, true);
        }
        QCOMPARE(recorder.events, events);
        QStringList now;
        // The ids are visited in ascending order, so the text does not depend on the order of the
        // clicks: "c3 c1 c2" leaves "2 3".
        for (int id : {1, 2, 3, 4}) {
            if (bar->isItemChecked(id))
                now << QString::number(id);
        }
        QCOMPARE(now.join(QLatin1Char(' ')), checked);
    }

    void barItems()
    {
        QWidget host;
        // Declared after the host, its parent, so it is destroyed first and drops out of the
        // host's children. In the reverse order the host would try to delete an object on the
        // stack.
        CUIFXToolBar bar(&host);
        QCOMPARE(bar.objectName(), QStringLiteral("MainToolBar"));
        // The second argument picks the picture: 0 the normal one, 1 the one with the "_disable"
        // suffix, while 2 names no picture and gives an empty path.
        QCOMPARE(bar.getIconPath(QStringLiteral("btn_line"), 1), QStringLiteral(":/images/topicon/btn_line_disable.png"));
        QCOMPARE(bar.getIconPath(QStringLiteral("btn_line"), 0), QStringLiteral(":/images/topicon/btn_line.png"));
        QVERIFY(bar.getIconPath(QStringLiteral("btn_line"), 2).isEmpty());
        QVERIFY(!bar.getToolBarId().isValid());

        // A group that was never added takes nothing.
        QVERIFY(!bar.appendToolBarItem(1, QIcon(), QString(), QString(), 5, true, true));
        QVERIFY(!bar.findAction(1));

        const SToolBarItemInfo items[] = {item(1, true, true, QStringLiteral("btn_zoom")), item(2, false, false)};
        bar.addButtons(items, 2, false);
        // addButtons has already made group 0, so adding it a second time is refused.
        QVERIFY(!bar.addActionGroup(0, true));
        QCOMPARE(bar.iconSize(), QSize(32, 32));
        QCOMPARE(bar.findAction(1)->toolTip(), QStringLiteral("tip 1"));
        QCOMPARE(bar.findAction(1)->statusTip(), QStringLiteral("tip 1"));
        // The actions belong to the bar's parent widget and not to the bar itself.
        QCOMPARE(bar.findAction(1)->parent(), &host);
        // A separate unchecked image only where one was named.
        const QImage on = bar.findAction(1)->icon().pixmap(32, QIcon::Normal, QIcon::On).toImage();
        const QImage off = bar.findAction(1)->icon().pixmap(32, QIcon::Normal, QIcon::Off).toImage();
        // Item 1 names "btn_zoom" as its unchecked picture, so its two states differ. Item 2 names
        // none and shows "btn_line" unchecked.
        QVERIFY(on != off);
        QCOMPARE(off, QPixmap(QStringLiteral(":/images/topicon/btn_zoom.png")).toImage());
        QCOMPARE(bar.findAction(2)->icon().pixmap(32, QIcon::Normal, QIcon::Off).toImage(),
                 QPixmap(QStringLiteral(":/images/topicon/btn_line.png")).toImage());

        // setItemChecked on a plain button does nothing.
        bar.setItemChecked(2, true);
        QVERIFY(!bar.isItemChecked(2));
        // An unknown id is answered with false by both queries, so a caller cannot tell it from an
        // unchecked or a disabled button.
        QVERIFY(!bar.isItemChecked(99) && !bar.isItemEnabled(99));

        // A duplicate id is reported and still added; the first one is found.
        CLogCapture log({QStringLiteral("common")});
        QVERIFY(bar.appendToolBarItem(1, QIcon(), QStringLiteral("second"), QString(), 0, true, true));
        QVERIFY(log.lines().join(QLatin1Char('\n')).contains(QLatin1String("0 == findAction(nItemId)")));
        QCOMPARE(bar.findAction(1), bar.actions().first());
        std::list<int> ids;
        bar.getItemIds(ids);
        // Both entries with id 1 are listed, in the order in which they were added, although a
        // lookup reaches only the first.
        QCOMPARE(QList<int>(ids.begin(), ids.end()), QList<int>({1, 2, 1}));

        CUIFXToolBar empty(&host);
        // An empty list is accepted with a null pointer. The bar then keeps the icon size of the
        // style instead of the 32 by 32 that a filled bar gets.
        empty.addButtons(nullptr, 0, false);
        QCOMPARE(empty.iconSize(), QSize(empty.style()->pixelMetric(QStyle::PM_ToolBarIconSize),
                                         empty.style()->pixelMetric(QStyle::PM_ToolBarIconSize)));
    }

    void groupedBar()
    {
        QWidget host;
        auto* grouped = new CUIFXGroupedToolBar(&host);
        QCOMPARE(grouped->getSelectorButton()->objectName(), QStringLiteral("BtnSelectToolBar"));
        QCOMPARE(grouped->getSelectorMenu()->objectName(), QStringLiteral("MenuSelectToolBar"));
        QCOMPARE(grouped->getSelectorButton()->minimumSize(), QSize(145, 44));
        // -1 means that no bar is current, which holds until the first bar is appended.
        QCOMPARE(grouped->getCurrentToolBarId(), -1);
        auto* three = new CUIFXToolBar(grouped);
        three->setTitle(QStringLiteral("Three"));
        auto* one = new CUIFXToolBar(grouped);
        one->setTitle(QStringLiteral("One"));
        // Bar 3 is appended before bar 1 on purpose: the first bar appended becomes the current
        // one, and the menu follows the order of appending, not the order of the ids.
        grouped->appendToolBar(3, three);
        grouped->appendToolBar(1, one);
        QCOMPARE(grouped->getCurrentToolBarId(), 3);
        QCOMPARE(grouped->getSelectorButton()->text(), QStringLiteral("Three"));
        const QList<QAction*> entries = grouped->getSelectorMenu()->actions();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0)->text(), QStringLiteral("Three"));
        QCOMPARE(entries.at(1)->text(), QStringLiteral("One"));
        // The host is never shown, so isVisible would be false for both bars. isHidden tells
        // whether a bar was itself hidden and works without a shown window.
        QVERIFY(!three->isHidden() && one->isHidden());

        // Choosing in the menu switches the bar shown.
        entries.at(1)->trigger();
        QCOMPARE(grouped->getCurrentToolBarId(), 1);
        QCOMPARE(grouped->getSelectorButton()->text(), QStringLiteral("One"));
        QVERIFY(three->isHidden() && !one->isHidden());

        // Unknown bars: nothing, false.
        QVERIFY(!grouped->checkItem(9, 1));
        QVERIFY(!grouped->isItemEnabled(9, 1));
        CLogCapture log({QStringLiteral("common")});
        // An unknown id keeps the current bar and logs a failed assertion instead of switching to
        // nothing.
        grouped->setCurrentToolBar(9);
        QCOMPARE(grouped->getCurrentToolBarId(), 1);
        QVERIFY(log.lines().join(QLatin1Char('\n')).contains(QLatin1String("Assertion Failed")));
    }

    void containerLayout_data()
    {
        // The ids form a bit mask with one bit per bar. 1 | 64 asks for just the first and the
        // last bar, and 0x0fffffff includes the bits of the five bars between them as well.
        QTest::addColumn<int>("ids");
        QTest::addColumn<int>("mainId");
        QTest::addColumn<QStringList>("row");     // first, main, grouped, last as the row shows them
        QTest::addColumn<QList<int>>("grouped"); // ids inside the grouped bar
        QTest::newRow("first and last") << (1 | 64) << 0 << QStringList({"Common", "grouped", "|", "Extra"})
                                        << QList<int>();
        QTest::newRow("all, no main bar") << 0x0fffffff << 0
                                          << QStringList({"Common", "grouped", "|", "Extra"})
                                          << QList<int>({2, 4, 8, 16, 32});
        // A bar chosen as the main bar moves out of the group: 8 is missing from the grouped ids
        // and stands as "Annotation" between the first bar and the grouped one, with a divider of
        // its own.
        QTest::newRow("annotation promoted") << 0x0fffffff << 8
                                             << QStringList({"Common", "|", "Annotation", "grouped", "|", "Extra"})
                                             << QList<int>({2, 4, 16, 32});
    }

    void containerLayout()
    {
        QFETCH(int, ids);
        QFETCH(int, mainId);
        QFETCH(QStringList, row);
        QFETCH(QList<int>, grouped);
        CRecorder recorder;
        CViewAnalysisToolBar container(&recorder, nullptr, ids);
        QCOMPARE(container.objectName(), QStringLiteral("ToolBarContainer"));
        // The bars do not exist until reinitialize has run, so the main bar has to be chosen
        // before that call.
        QVERIFY(!container.getGroupedToolBar());
        container.setMainToolBarId(mainId);
        container.reinitialize();
        QCOMPARE(container.contentsMargins(), QMargins(12, 0, 0, 0));
        QStringList shown;
        QLayout* layout = container.layout();
        // Walks the layout and not the child widgets, because only the layout holds the order from
        // left to right. Items without a widget, such as the closing spacer, are skipped.
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* widget = layout->itemAt(i)->widget();
            if (!widget)
                continue;
            if (auto* bar = qobject_cast<CUIFXToolBarEx*>(widget))
                shown << bar->getTitle();
            else if (qobject_cast<CUIFXGroupedToolBar*>(widget))
                shown << QStringLiteral("grouped");
            else if (qobject_cast<QLabel*>(widget))
                shown << QStringLiteral("|");
        }
        QCOMPARE(shown, row);
        QCOMPARE(container.getGroupedToolBar()->getToolBars().keys(), grouped);
        // The spacer has to stay last, so that the spare width goes to the right of the bars.
        QVERIFY(layout->itemAt(layout->count() - 1)->spacerItem());
        // Guarded because first() must not be called on an empty list, and the row with only the
        // first and last bar has nothing in the group.
        if (!grouped.isEmpty())
            QCOMPARE(container.getGroupedToolBar()->getCurrentToolBarId(), grouped.first());
    }

    void containerRouting()
    {
        CRecorder recorder;
        CViewAnalysisToolBar container(&recorder, nullptr, 0x0fffffff);
        container.reinitialize();
        container.show();
        // Every button is known by id alone.
        QCOMPARE(container.toolBarIdOf(0), 1);
        QCOMPARE(container.toolBarIdOf(7), 2);
        QCOMPARE(container.toolBarIdOf(21), 64);
        QCOMPARE(container.toolBarIdOf(99), -1);

        // An unknown button is ignored here and then counts as disabled.
        container.setButtonEnabled(99, false);
        QVERIFY(!container.isButtonEnabled(99));
        QVERIFY(container.isButtonEnabled(19) && container.isButtonEnabled(20));
        // Bar 32 holds the buttons 19 and 20, so both follow the switch.
        container.setToolBarEnabled(32, false);
        QVERIFY(!container.isButtonEnabled(19) && !container.isButtonEnabled(20));
        container.setToolBarEnabled(32, true);
        container.setGroupedToolBarsEnabled(false);
        // Buttons 0 and 21 sit on the first and the last bar, outside the group, and stay enabled.
        // The selector button is disabled along with the grouped bars.
        QVERIFY(container.isButtonEnabled(0) && container.isButtonEnabled(21));
        QVERIFY(!container.isButtonEnabled(10) && !container.isButtonEnabled(5));
        QVERIFY(!container.getGroupedToolBar()->getSelectorButton()->isEnabled());
        container.setGroupedToolBarsEnabled(true);

        CUIFXToolBarEx* view = container.getGroupedToolBar()->getToolBar(2);
        container.setButtonVisible(7, false);
        QVERIFY(!view->findAction(7)->isVisible());

        // Checking goes through the group and reaches the handler.
        recorder.events.clear();
        container.setButtonChecked(1, true);
        QVERIFY(container.isButtonChecked(1));
        container.setButtonChecked(10, true);
        // Checking button 10 on bar 8 does not release button 1 on bar 1, as no "1:1:0" is
        // recorded. Releasing across bars takes one of the separate calls below.
        QCOMPARE(recorder.events, QStringList({"1:1:1", "8:10:1"}));

        // A tool chosen on a grouped bar: others keep only the listed buttons.
        recorder.events.clear();
        container.setButtonChecked(5, true); // grid: not released by others
        // The empty list keeps no extra buttons, so button 1 is released. Button 10 stays because
        // its own bar is the one passed in.
        container.uncheckOtherToolBars(container.getGroupedToolBar()->getToolBar(8), {});
        QVERIFY(!container.isButtonChecked(1));
        QVERIFY(container.isButtonChecked(10));
        QVERIFY(container.isButtonChecked(5));

        // Even this call leaves button 5 checked, since only auto-release buttons are taken up.
        // Such switches have to be turned off one by one.
        container.uncheckAllToolBars();
        QVERIFY(!container.isButtonChecked(10));
        QVERIFY(container.isButtonChecked(5));

        container.setButtonChecked(16, true);
        container.setButtonChecked(0, true);
        // Two different reasons keep the buttons down: 0 is on the bar passed in, and 16 is the
        // named exception. The second call passes bar 2, so 0 loses its protection while 16 keeps
        // it.
        container.uncheckOtherToolBarsExcept(container.getFirstToolBar(), 16);
        QVERIFY(container.isButtonChecked(16) && container.isButtonChecked(0));
        container.uncheckOtherToolBarsExcept(container.getGroupedToolBar()->getToolBar(2), 16);
        QVERIFY(container.isButtonChecked(16));
        QVERIFY(!container.isButtonChecked(0));

        // The remembered button.
        QCOMPARE(container.getCheckedButton(), -1);
        // Clearing while nothing is remembered does nothing and leaves -1.
        container.clearCheckedButton();
        QCOMPARE(container.getCheckedButton(), -1);
        container.setCheckedButton(16);
        // Clearing does two things: it forgets the id and also unchecks the button.
        container.clearCheckedButton();
        QCOMPARE(container.getCheckedButton(), -1);
        QVERIFY(!container.isButtonChecked(16));

        container.hideToolBar();
        QVERIFY(container.getGroupedToolBar()->isHidden());
    }

    void viewBarButtons()
    {
        CRecorder recorder;
        CViewAnalysisToolBar container(&recorder, nullptr, 0x0fffffff);
        container.reinitialize();
        CUIFXToolBarEx* common = container.getFirstToolBar();
        QCOMPARE(layoutOf(common), QStringList({"0", "1", "2", "3", "4"}));
        QCOMPARE(common->findAction(3)->toolTip(), QStringLiteral("Free Draw"));
        // The reset button cannot stay down, yet it is auto-release, so pressing it lets go of the
        // active tool.
        QVERIFY(!common->findAction(4)->isCheckable());
        auto* reset = static_cast<CUIFXToolButtonAction*>(common->findAction(4));
        QVERIFY(reset->isAutoRelease());
        CUIFXToolBarEx* etc = container.getGroupedToolBar()->getToolBar(32);
        auto* overlay = static_cast<CUIFXToolButtonAction*>(etc->findAction(19));
        // The opposite case of the reset button: it stays down and is not released when another
        // tool is chosen.
        QVERIFY(overlay->isCheckable() && !overlay->isAutoRelease());
        QCOMPARE(overlay->toolTip(), QStringLiteral("Turn On/Off Overlay"));
        QCOMPARE(container.getLastToolBar()->findAction(21)->toolTip(), QStringLiteral("Pointer"));
        QCOMPARE(common->iconSize(), QSize(32, 32));
        QCOMPARE(overlay->icon().pixmap(32, QIcon::Disabled, QIcon::On).toImage(),
                 QPixmap(QStringLiteral(":/images/topicon/btn_overlay_disable.png")).toImage());
    }

    void chartBar_data()
    {
        QTest::addColumn<bool>("pms");
        QTest::addColumn<QStringList>("layout");
        QTest::newRow("without PMS") << false
                                     << QStringList({"0", "1", "2", "3", "|", "5", "6", "7", "zoom", "|", "8"});
        // The extra button has id 4, and the other ids do not move up when it is absent, so a
        // handler can rely on the same numbers in both layouts.
        QTest::newRow("with PMS") << true
                                  << QStringList({"0", "1", "2", "3", "4", "|", "5", "6", "7", "zoom", "|", "8"});
    }

    void chartBar()
    {
        QFETCH(bool, pms);
        QFETCH(QStringList, layout);
        CChartRecorder recorder;
        CAnalysisChartToolBar container(&recorder, nullptr, 1);
        // Set before reinitialize, because the buttons are created there.
        container.setPmsButtonVisible(pms);
        container.reinitialize();
        CUIFXToolBarEx* bar = container.getFirstToolBar();
        QVERIFY(bar);
        QCOMPARE(bar->getTitle(), QStringLiteral("AnalysisChart"));
        QCOMPARE(layoutOf(bar), layout);
        // The mask 1 asks for the chart bar alone, so the grouped bar exists but holds nothing.
        QVERIFY(container.getGroupedToolBar()->getToolBars().isEmpty());
        QVERIFY(bar->findAction(7)->isCheckable() && bar->findAction(8)->isCheckable());
        QVERIFY(!bar->findAction(0)->isCheckable());
        QCOMPARE(bar->findAction(2)->toolTip(), QStringLiteral("Export to File"));
        QComboBox* box = container.getZoomBox();
        // 86 px at least, wider where the skin's padding needs it for "100.0%".
        QVERIFY(box->minimumWidth() >= 86 && box->sizeHint().width() >= 86);
        QCOMPARE(box->maxVisibleItems(), 20);
        QVERIFY(box->isEditable());
        QCOMPARE(box->count(), 10);
        // Until a zoom is set, the box stands on the first of its ten levels.
        QCOMPARE(box->currentText(), QStringLiteral("10%"));
    }

    void zoomBoxFill_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("text");
        QTest::newRow("factor 1.0") << 100.0 << 10 << 4 << "100%";
        // A value between two levels gets an entry of its own: 12.34 goes in after 10%, so the box
        // has 11 entries and the new one is at index 1, shown with one decimal.
        QTest::newRow("12.34 inserted") << 12.34 << 11 << 1 << "12.3%";
        QTest::newRow("12.5") << 12.5 << 11 << 1 << "12.5%";
        // A value above the last level is not inserted and the box falls back to its first entry,
        // while a value below the first level, such as 5, is inserted at index 0.
        QTest::newRow("above the levels") << 10000.0 << 10 << 0 << "10%";
        QTest::newRow("below the levels") << 5.0 << 11 << 0 << "5%";
        QTest::newRow("between, whole") << 300.0 << 11 << 8 << "300%";
    }

    void zoomBoxFill()
    {
        QFETCH(double, percent);
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QString, text);
        CChartRecorder recorder;
        CAnalysisChartToolBar container(&recorder, nullptr, 1);
        container.reinitialize();
        // The string form of the signal is matched by its text, so the argument type has to be
        // spelled VDOUBLE, just as it is declared.
        QSignalSpy zoom(&container, SIGNAL(signalZoomChanged(VDOUBLE)));
        // The row for 100 goes in as a factor and the others as per cent, so both setters are
        // covered: factor 1.0 and 100 per cent mean the same level.
        if (percent == 100.0)
            container.setZoomFactor(1.0);
        else
            container.setZoom(percent);
        QComboBox* box = container.getZoomBox();
        QCOMPARE(box->count(), count);
        QCOMPARE(box->currentIndex(), current);
        QCOMPARE(box->currentText(), text);
        // Setting the zoom from the program must not report a change, or a view that updates the
        // box would be told to zoom again.
        QCOMPARE(zoom.count(), 0);
        QCOMPARE(CAnalysisChartToolBar::zoomText(12.5), QStringLiteral("12.5%"));
        QCOMPARE(CAnalysisChartToolBar::zoomText(100), QStringLiteral("100%"));
    }

    void zoomBoxEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("scale");
        QTest::newRow("without per cent sign") << "150" << 1.5;
        // The reported value is a factor, the per cent divided by 100. Entries are held between
        // 10% and 800%, so "5%" reports 0.1 and "999%" reports 8.0.
        QTest::newRow("clamped low") << "5%" << 0.1;
        QTest::newRow("clamped high") << "999%" << 8.0;
        QTest::newRow("one decimal") << "37.5%" << 0.375;
    }

    void zoomBoxEntry()
    {
        QFETCH(QString, typed);
        QFETCH(double, scale);
        CChartRecorder recorder;
        CAnalysisChartToolBar container(&recorder, nullptr, 1);
        container.reinitialize();
        container.show();
        QSignalSpy zoom(&container, SIGNAL(signalZoomChanged(VDOUBLE)));
        QLineEdit* edit = container.getZoomBox()->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, typed);
        // Makes sure that the validator let the whole text through, so that a wrong factor below
        // cannot come from a dropped character.
        QCOMPARE(edit->text(), typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(zoom.count(), 1);
        QVERIFY(qAbs(zoom.first().first().toDouble() - scale) < 1e-9);

        // The validator refuses what is not a percentage.
        edit->clear();
        // The two letters are dropped one by one and the digit is still taken, so refused
        // characters do not block the rest.
        QTest::keyClicks(edit, QStringLiteral("ab1"));
        QCOMPARE(edit->text(), QStringLiteral("1"));
    }

    void imageEditBar()
    {
        CEditRecorder recorder;
        CImageEditToolBar container(&recorder, nullptr, 1);
        container.reinitialize();
        CUIFXToolBarEx* bar = container.getFirstToolBar();
        QCOMPARE(bar->getTitle(), QStringLiteral("Common"));
        // The order on the bar is not the order of the ids: 4 comes before 3. Code that needs a
        // button should look it up by id and not by position.
        QCOMPARE(layoutOf(bar), QStringList({"0", "|", "1", "2", "4", "3", "|", "5", "Opacity", "slider", "50%", "|",
                                             "6", "7", "|", "8", "|", "9", "10"}));
        QCOMPARE(bar->findAction(0)->toolTip(), QStringLiteral("Panning & Rotate"));
        QSlider* slider = container.getOpacitySlider();
        QCOMPARE(slider->value(), 50);
        QCOMPARE(slider->width(), 140);
        QCOMPARE(slider->maximum(), 100);
        // Fixed, at least 50 wide, and "100%" fits between its margins.
        QLabel* value = container.getOpacityValueLabel();
        // Equal minimum and maximum fix the width, so the buttons to the right do not shift when
        // the text grows from "33%" to "100%".
        QCOMPARE(value->minimumWidth(), value->maximumWidth());
        QVERIFY(value->width() >= 50);
        QVERIFY(value->contentsRect().width() >= value->fontMetrics().horizontalAdvance(QStringLiteral("100%")));

        QSignalSpy opacity(&container, SIGNAL(signalOpacityChanged(VDOUBLE)));
        slider->setValue(33);
        QCOMPARE(container.getOpacityValueLabel()->text(), QStringLiteral("33%"));
        QCOMPARE(opacity.count(), 1);
        QVERIFY(qAbs(opacity.first().first().toDouble() - 0.33) < 1e-6);
        // The slider holds whole per cents and the value is cut, not rounded: 0.999 gives 99.
        // Moving from 33 to 99 is the second report.
        container.setOpacity(0.999);
        QCOMPARE(slider->value(), 99);
        QCOMPARE(opacity.count(), 2);
        container.setOpacity(0.999); // unchanged: no report
        QCOMPARE(opacity.count(), 2);

        // Auto-release tools of the edit bar release each other.
        container.show();
        QTest::mouseClick(buttonOf(bar, 0), Qt::LeftButton);
        QTest::mouseClick(buttonOf(bar, 8), Qt::LeftButton);
        QVERIFY(!bar->isItemChecked(0) && bar->isItemChecked(8));
        // Button 0 is released before button 8 is reported as checked, the same order as on a
        // plain bar.
        QCOMPARE(recorder.events, QStringList({"1:0:1", "1:0:0", "1:8:1"}));
        // Reaches beyond the buttons to the inserted widgets, so the slider is disabled too.
        bar->setItemsEnabled(false);
        QVERIFY(!slider->isEnabled());
    }

    // The three simulation bars: order, dividers, title and flags (257 checkable, 256 release only, 0 neither).
    void simulationBars_data()
    {
        // The name picks the container in simulationBars, and fullSet switches its optional
        // buttons. Without them the simulation bar loses 5 and 6, while the other two bars lose 0
        // and 1; the remaining ids stay as they are.
        QTest::addColumn<QString>("bar");
        QTest::addColumn<bool>("fullSet");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("flags"); // id:flags, ...
        QTest::addColumn<QStringList>("tips");
        QTest::newRow("simulation, full set")
            << "simulation" << true << "Simulation" << QStringList({"0", "1", "2", "|", "3", "4", "|", "5", "6", "7", "8"})
            << "0:257 1:257 2:256 3:257 4:257 5:257 6:256 7:256 8:0"
            << QStringList({"Panning", "Zoom", "Reset View", "Capture Region", "Capture View Frame",
                            "Realign Soft Tissue", "Reset Soft Tissue", "Print", "Image Information"});
        QTest::newRow("simulation, no soft-tissue buttons")
            << "simulation" << false << "Simulation" << QStringList({"0", "1", "2", "|", "3", "4", "|", "7", "8"})
            << "0:257 1:257 2:256 3:257 4:257 7:256 8:0"
            << QStringList({"Panning", "Zoom", "Reset View", "Capture Region", "Capture View Frame", "Print",
                            "Image Information"});
        QTest::newRow("morphing, full set") << "morphing" << true << "Morphing"
                                            << QStringList({"0", "1", "2", "3", "|", "4"}) << "0:257 1:257 2:257 3:256 4:256"
                                            << QStringList({"Panning", "Zoom", "Capture View Frame", "Export to Video",
                                                            "Pointer"});
        QTest::newRow("morphing, short") << "morphing" << false << "Morphing" << QStringList({"2", "3", "|", "4"})
                                         << "2:257 3:256 4:256"
                                         << QStringList({"Capture View Frame", "Export to Video", "Pointer"});
        QTest::newRow("comparing, full set") << "comparing" << true << "Comparing"
                                             << QStringList({"0", "1", "2", "|", "3"}) << "0:257 1:257 2:257 3:256"
                                             << QStringList({"Panning", "Zoom", "Capture View Frame", "Pointer"});
        QTest::newRow("comparing, short") << "comparing" << false << "Comparing" << QStringList({"2", "|", "3"})
                                          << "2:257 3:256" << QStringList({"Capture View Frame", "Pointer"});
    }
    void simulationBars()
    {
        QFETCH(QString, bar);
        QFETCH(bool, fullSet);
        QFETCH(QString, title);
        QFETCH(QStringList, layout);
        QFETCH(QString, flags);
        QFETCH(QStringList, tips);
        // Each container has its own handler interface, so each needs its own recorder type. The
        // recorders are declared first and therefore outlive the containers that point to them.
        CRecorderOf<CSimulationToolBar::IEventHandler> simulationRecorder;
        CRecorderOf<CMorphingToolBar::IEventHandler> morphingRecorder;
        CRecorderOf<CComparingToolBar::IEventHandler> comparingRecorder;
        CSimulationToolBar simulation(&simulationRecorder, nullptr, 1);
        CMorphingToolBar morphing(&morphingRecorder, nullptr, 1);
        CComparingToolBar comparing(&comparingRecorder, nullptr, 1);
        // The defaults differ: the simulation bar starts without the full set, the other two with
        // it.
        QVERIFY(!simulation.isFullSet() && morphing.isFullSet() && comparing.isFullSet());
        // The first two branches are cast to the common base class because the conditional
        // operator needs one common type; the last branch then converts by itself.
        CUIFXToolBarContainer* container = bar == QLatin1String("simulation") ? static_cast<CUIFXToolBarContainer*>(&simulation)
                                           : bar == QLatin1String("morphing") ? static_cast<CUIFXToolBarContainer*>(&morphing)
                                                                              : &comparing;
        // Set on the concrete objects, as the base pointer is only used for what the containers
        // have in common. It has to come before reinitialize, which creates the buttons.
        simulation.setFullSet(fullSet);
        morphing.setFullSet(fullSet);
        comparing.setFullSet(fullSet);
        // These containers make a bar for id 1 only among the ids tried here; 0 and 2 give null.
        QVERIFY(!container->createToolBar(0));
        QVERIFY(!container->createToolBar(2));
        container->reinitialize();
        CUIFXToolBarEx* built = container->getFirstToolBar();
        QVERIFY(built);
        QCOMPARE(built->getTitle(), title);
        QCOMPARE(layoutOf(built), layout);
        QStringList got;
        QStringList gotTips;
        for (QAction* action : built->actions()) {
            // Dividers are not item actions and are skipped, so flags and tips line up with the
            // button ids alone.
            auto* item = qobject_cast<CUIFXToolButtonAction*>(action);
            if (!item)
                continue;
            // Auto-release counts 256 and checkable counts 1, so a tool with both gives 257 and a
            // button with neither gives 0.
            got << QStringLiteral("%1:%2").arg(item->getItemId()).arg((item->isAutoRelease() ? 256 : 0)
                                                                       + (item->isCheckable() ? 1 : 0));
            gotTips << item->toolTip();
            QVERIFY(item->text().isEmpty() || item->text() == item->toolTip());
        }
        QCOMPARE(got.join(QLatin1Char(' ')), flags);
        QCOMPARE(gotTips, tips);
    }

    void patientBars()
    {
        CRecorderOf<CPatientPracticeToolBar::IEventHandler> recorder;
        CPatientPracticeToolBar patient(&recorder, nullptr, 0x0fffffff);
        QVERIFY(!patient.createToolBar(2));
        patient.reinitialize();
        CUIFXToolBarEx* bar = patient.getFirstToolBar();
        QCOMPARE(bar->getTitle(), QStringLiteral("Patient"));
        QCOMPARE(layoutOf(bar), QStringList({"0", "1", "2", "3", "|", "4", "5", "6", "|", "7"}));
        QCOMPARE(bar->findAction(6)->toolTip(), QStringLiteral("Export Patient Information"));
        patient.setButtonEnabled(3, false);
        QVERIFY(!patient.isButtonEnabled(3));

        CRecorderOf<CPatientPracticeToolBar::IEventHandler> practiceRecorder;
        CPatientPracticeToolBar practice(&practiceRecorder, nullptr, 0x0fffffff);
        // Chosen before reinitialize because it decides which buttons are built. The practice
        // layout is shorter, and its button 3 is Print.
        practice.setPracticeMode(true);
        practice.reinitialize();
        QCOMPARE(layoutOf(practice.getFirstToolBar()), QStringList({"0", "1", "2", "|", "3"}));
        QCOMPARE(practice.getFirstToolBar()->findAction(3)->toolTip(), QStringLiteral("Print"));
    }

    void chartBarZoomList_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("current");
        const QStringList presets {"10%", "25%", "50%", "75%", "100%", "125%", "150%", "200%", "400%", "800%"};
        QTest::newRow("preset") << 100.0 << presets << "100%";
        QStringList between = presets;
        // The list is copied first, so the insertion leaves presets as it was. 33.3% belongs at
        // index 2, between 25% and 50%.
        between.insert(2, QStringLiteral("33.3%"));
        // The text is cut after one decimal: 33.37 becomes "33.3%", where rounding would give
        // "33.4%".
        QTest::newRow("between presets") << 33.37 << between << "33.3%";
        QStringList small = presets;
        small.insert(0, QStringLiteral("5%"));
        QTest::newRow("below the first") << 5.0 << small << "5%";
        // 900 lies above the last level, so nothing is inserted and the first entry is selected.
        QTest::newRow("beyond the last") << 900.0 << presets << "10%";
    }
    void chartBarZoomList()
    {
        QFETCH(double, percent);
        QFETCH(QStringList, entries);
        QFETCH(QString, current);
        CRecorderOf<CPatientChartToolBar::IEventHandler> recorder;
        CPatientChartToolBar container(&recorder, nullptr, 0x0fffffff);
        container.reinitialize();
        QSignalSpy zoom(&container, &CPatientChartToolBar::signalZoomChanged);
        container.updateZoomList(percent);
        QComboBox* box = container.getZoomBox();
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        // The full list is compared, which also catches an entry inserted at the wrong place or
        // twice.
        QCOMPARE(texts, entries);
        QCOMPARE(box->currentText(), current);
        QCOMPARE(zoom.count(), 0);
    }

    void patientChartBar()
    {
        CRecorderOf<CPatientChartToolBar::IEventHandler> recorder;
        CPatientChartToolBar container(&recorder, nullptr, 0x0fffffff);
        QVERIFY(!container.createToolBar(0));
        container.reinitialize();
        CUIFXToolBarEx* bar = container.getFirstToolBar();
        QCOMPARE(bar->getTitle(), QStringLiteral("PatientChart"));
        QCOMPARE(layoutOf(bar), QStringList({"0", "1", "2", "3", "4", "|", "5", "6", "7", "zoom", "|", "8", "9", "10",
                                             "11", "12"}));
        QSignalSpy zoom(&container, &CPatientChartToolBar::signalZoomChanged);
        // Called directly with texts, with and without the per cent sign. Values are clamped to
        // 0.1 and 8.0, and a text that is no number ends at the lower limit.
        const QList<QPair<QString, double>> texts {{"150%", 1.5}, {"150", 1.5}, {"5%", 0.1}, {"999", 8.0}, {"x", 0.1}};
        for (const auto& [text, factor] : texts) {
            container.slotZoomComboIndexChanged(text);
            QCOMPARE(zoom.last().first().toDouble(), factor);
        }
        container.setZoomFactor(1.25);
        QCOMPARE(container.getZoomBox()->currentText(), QStringLiteral("125%"));

        // Enter applies the typed text only while the box has the focus.
        container.resize(1400, 60);
        // A second widget that can take the focus away from the zoom box. It is a child of the
        // container, so the focus moves inside one window.
        QLineEdit elsewhere(&container);
        elsewhere.move(1300, 30);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        // Widgets get the keyboard focus only in the active window, and the change may arrive
        // late, hence the waiting checks below.
        QApplication::setActiveWindow(&container);
        elsewhere.setFocus();
        QTRY_VERIFY(elsewhere.hasFocus());
        // Emptied so that the count below shows only what applyZoomText reports.
        zoom.clear();
        container.getZoomBox()->setEditText(QStringLiteral("12.5"));
        QVERIFY(!container.applyZoomText());
        QCOMPARE(zoom.count(), 0);
        container.getZoomBox()->setFocus();
        // In an editable combo box either the box or its inner line edit may hold the focus, so
        // both count.
        QTRY_VERIFY(container.getZoomBox()->hasFocus() || container.getZoomBox()->lineEdit()->hasFocus());
        QVERIFY(container.applyZoomText());
        QCOMPARE(zoom.last().first().toDouble(), 0.125);

        // One drawing tool at a time; any other button releases it; Zoom and Grid keep their state.
        QTest::mouseClick(buttonOf(bar, 7), Qt::LeftButton);
        // Button 7 was clicked first and has to survive the whole sequence. Button 9 then replaces
        // 8, and a second click on 9 takes it off again.
        QTest::mouseClick(buttonOf(bar, 8), Qt::LeftButton);
        QTest::mouseClick(buttonOf(bar, 9), Qt::LeftButton);
        QVERIFY(!bar->isItemChecked(8) && bar->isItemChecked(9));
        QTest::mouseClick(buttonOf(bar, 9), Qt::LeftButton);
        QVERIFY(!bar->isItemChecked(9));
        QTest::mouseClick(buttonOf(bar, 9), Qt::LeftButton);
        // Button 9 is down again at this point, so the check shows that an ordinary button
        // releases it as well.
        QTest::mouseClick(buttonOf(bar, 1), Qt::LeftButton);
        QVERIFY(!bar->isItemChecked(9));
        QTest::mouseClick(buttonOf(bar, 10), Qt::LeftButton);
        QTest::mouseClick(buttonOf(bar, 12), Qt::LeftButton);
        QVERIFY(!bar->isItemChecked(10) && bar->isItemChecked(12));
        QVERIFY(bar->isItemChecked(7));
    }

    void controlPanelItemContainer_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("widthClass");
        // The width class sets the minimum width of the title: 0 gives 384, 1 gives 246 and 2
        // gives 204.
        QTest::addColumn<int>("minimum");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short title, wide") << "Images" << 0 << 384 << false;
        QTest::newRow("long title, narrow")
            << "Recordset images of the selected patient and visit" << 2 << 204 << true;
        QTest::newRow("middle class") << "Tools" << 1 << 246 << false;
    }

    void controlPanelItemContainer()
    {
        QFETCH(QString, title);
        QFETCH(int, widthClass);
        QFETCH(int, minimum);
        QFETCH(bool, cut);
        CUIFXControlPanelitemContainer box(title, widthClass);
        QCOMPARE(box.objectName(), QStringLiteral("CUIFXControlPanelitemContainer"));
        QLabel* label = box.getTitleLabel();
        QCOMPARE(label->objectName(), QStringLiteral("lblPanelTitle"));
        QCOMPARE(label->minimumWidth(), minimum);
        QCOMPARE(label->height(), 26);
        // A title too long for its label is shortened with an ellipsis, the character 0x2026, and
        // the full text moves to the tooltip. A title that fits gets no tooltip.
        if (cut) {
            QVERIFY(label->text() != title);
            QVERIFY(label->text().endsWith(QChar(0x2026)));
            QCOMPARE(label->toolTip(), title);
        } else {
            QCOMPARE(label->text(), title);
            QVERIFY(label->toolTip().isEmpty());
        }
        // isVisible is true only for widgets inside a shown window, so the box is shown before the
        // checks. The hidden buttons and sub panel then prove that they were hidden on purpose.
        box.show();
        QVERIFY(box.findChild<QWidget*>(QStringLiteral("wdgTitle"))->isVisible());
        QVERIFY(!box.getRefreshButton()->isVisible());
        QVERIFY(!box.getExpandButton()->isVisible());
        QVERIFY(!box.getSubPanel()->isVisible());
        QCOMPARE(box.getRefreshButton()->size(), QSize(16, 16));
        QCOMPARE(box.findChild<QWidget*>(QStringLiteral("lineGroupTitleBlack"))->height(), 2);
        QCOMPARE(box.getExpandButton()->text(), QStringLiteral("Expand"));
    }

    void controlPanelItemContainerActions()
    {
        CUIFXControlPanelitemContainer box(QString(), 0);
        box.show();
        // Without a title the title area is hidden, while the white line and the main panel
        // remain.
        QVERIFY(!box.findChild<QWidget*>(QStringLiteral("wdgTitle"))->isVisible());
        QVERIFY(box.findChild<QWidget*>(QStringLiteral("lineGroupTitleWhite"))->isVisible());
        QVERIFY(box.getMainPanel()->isVisible());

        QSignalSpy refresh(&box, &CUIFXControlPanelitemContainer::signalRefreshImageItem);
        box.setTitleVisible(true);
        box.setRefreshVisible(true);
        QTest::mouseClick(box.getRefreshButton(), Qt::LeftButton);
        QCOMPARE(refresh.count(), 1);
        box.setRefreshEnabled(false);
        // A disabled button swallows the click, so the count stays at 1.
        QTest::mouseClick(box.getRefreshButton(), Qt::LeftButton);
        QCOMPARE(refresh.count(), 1);

        box.getExpandButton()->show();
        // Each click toggles the sub panel: the first opens it and the second closes it.
        QTest::mouseClick(box.getExpandButton(), Qt::LeftButton);
        QVERIFY(box.getSubPanel()->isVisible());
        QTest::mouseClick(box.getExpandButton(), Qt::LeftButton);
        QVERIFY(!box.getSubPanel()->isVisible());

        auto* item = new QLabel(QStringLiteral("list"));
        // The label is created without a parent; adding it moves it into the main panel, which
        // then deletes it along with the box.
        box.addItem(item);
        // A null item is ignored, so the layout still counts one entry.
        box.addItem(nullptr);
        QCOMPARE(item->parentWidget(), box.getMainPanel());
        QCOMPARE(box.getMainPanel()->layout()->count(), 1);
    }
};

KALVORA_TEST_MAIN(TestToolBar)
#include "test_toolbar.moc"
