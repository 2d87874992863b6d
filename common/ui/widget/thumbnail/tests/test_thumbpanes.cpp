// Thumbnail panes and pane sets: order, selection, collapsing.
#include "cdpushbutton.h"
#include "ctestenvironment.h"
#include "hostiletext.h"
#include "cthumbheaderframe.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

CThumbnailWidget* filledWidget(int items)
{
    auto* widget = new CThumbnailWidget(SThumbnailStyle(), nullptr, nullptr);
    widget->setThumbnailRatio(0.5f);
    for (int i = 0; i < items; ++i) {
        SThumbnailInfo info;
        info.text = QStringLiteral("Image%1").arg(i);
        widget->addItem(info);
    }
    return widget;
}

// Lists the names by pane index, so one comparison covers both the panes present and their order.
QStringList paneNames(const CThumbSet& set)
{
    QStringList names;
    for (int i = 0; i < set.paneCount(); ++i)
        names << set.getPane(i)->getName();
    return names;
}

} // namespace

// Most tests drive a CThumbSet and look at its panes by index. Indexes shift with every insertion
// and removal, so getPane() is called again after such a change.
class TestThumbPanes : public QObject
{
    Q_OBJECT
private slots:
    // Growing and shrinking: the set takes the ratio of the last pane that
    // holds a thumbnail widget; a set of empty panes keeps its own.
    void growAndShrinkRatio()
    {
        CThumbSet set;
        set.setThumbnailRatio(1.0f);
        set.addPane(QStringLiteral("A"), false);
        // The only pane holds no thumbnail widget, so there is nothing to shrink and the ratio
        // comes back unchanged.
        QCOMPARE(set.shrinkThumbnails(20), 1.0f);
        set.getPane(0)->setThumbnailWidget(0, filledWidget(1));
        set.addPane(QStringLiteral("B"), false); // empty, last
        // The empty last pane "B" is passed over and "A" supplies its 0.5: 0.5 * 0.8 = 0.4.
        // Starting from the set's own 1.0, the result would be 0.8.
        QCOMPARE(set.shrinkThumbnails(20), 0.4f);
        QCOMPARE(set.thumbnailRatio(), 0.4f);
        // 0.4 * 1.2 = 0.48. Growing does not undo a shrink by the same percentage, which would
        // give 0.5 again.
        QCOMPARE(set.growThumbnails(20), 0.48f);
        // The other names of the same operations.
        QVERIFY(!set.insertPane(0, QStringLiteral("A")));
        // Position 5 lies beyond the end of a set with two panes. The call before it fails for
        // another reason: the name "A" is already taken.
        QVERIFY(!set.insertPane(5, QStringLiteral("C")));
        QVERIFY(set.insertPane(0, QStringLiteral("C")));
        QCOMPARE(paneNames(set), (QStringList {"C", "A", "B"}));
    }

    // A recordset's description from the server is part of its pane's
    // title: shown as the text it is on the title button, no tool tip, no
    // picture read, and the pane draws without a stall.
    void hostileRecordsetDescriptions()
    {
        // The folder's path goes into the names, so it has to exist until the loop is done.
        QTemporaryDir folder;
        for (const ktest::SHostileName& row : ktest::hostileNames(folder.path())) {
            const QString title = QStringLiteral("Pre 2024-02-10 - ") + row.name;
            CThumbSet set;
            // The row's tag is the failure message, since the loop runs many names through one
            // test function.
            QVERIFY2(set.addPane(title, true) >= 0, row.tag);
            CThumbPane* pane = set.getPane(0);
            QVERIFY2(pane->getName() == title, row.tag);
            auto* button = pane->findChild<CDPushButton*>(QStringLiteral("btnThumbnailGroupTitle"));
            QVERIFY(button);
            // The title must not reach the button's own text, where Qt reads "&" as a shortcut
            // mark, nor its tool tip, where Qt would show text that looks like markup as rich
            // text.
            QVERIFY2(button->toolTip().isEmpty() && button->text().isEmpty(), row.tag);
            set.resize(400, 300);
            // grab() renders the set without showing it, so the painting of the title runs here
            // for every name.
            QVERIFY(!set.grab().isNull());
        }
    }

    void sortedPanes()
    {
        CThumbSet set;
        // The dates go in unordered and come out newest first. Written as year, month and day,
        // they sort the same way as text and as dates.
        for (const char* date : {"2024-01-05", "2024-03-01", "2023-12-31", "2024-02-10"})
            QVERIFY(set.addPane(QString::fromLatin1(date), true) >= 0);
        QCOMPARE(paneNames(set), (QStringList{"2024-03-01", "2024-02-10", "2024-01-05", "2023-12-31"}));
        // A name already in the set is refused; a pane of an equal name goes after it.
        QCOMPARE(set.addPane(QStringLiteral("2024-02-10"), true), -1);
        // A pane handed in as an object is not held to the rule of unique names. It is sorted by
        // its own name, so the empty name argument plays no part, and it lands at 2, right after
        // its namesake at 1.
        auto* twin = new CThumbPane(QStringLiteral("2024-02-10"), true, false, &set);
        QCOMPARE(set.insertPane(QString(), twin, true), 2);
        QCOMPARE(set.indexOfPane(QString(), twin), 2);
        // The same object cannot be in the set twice.
        QCOMPARE(set.insertPane(QString(), twin, true), -1);
        // Unsorted panes go to the end; positions beyond the end are refused.
        QCOMPARE(set.addPane(QStringLiteral("2030-01-01"), false), 5);
        // The set holds six panes by now, so 6 would be the last position allowed, and 7 leaves a
        // gap.
        QVERIFY(!set.insertPaneAt(7, QStringLiteral("late"), nullptr));
        QVERIFY(set.insertPaneAt(0, QStringLiteral("first"), nullptr));
        QCOMPARE(set.getPane(0)->getName(), QStringLiteral("first"));
        QVERIFY(!set.getPane(99));
        QVERIFY(set.removePane(true, -1, QStringLiteral("first"), nullptr));
        // The name is gone after the first removal, so the same call now returns false.
        QVERIFY(!set.removePane(true, -1, QStringLiteral("first"), nullptr));
        set.clearPanes();
        QCOMPARE(set.paneCount(), 0);
    }

    void controlKeyKeepsSelections_data()
    {
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("firstKept");
        // In both rows the second list ends up with one selected item; the modifier only decides
        // whether the first list keeps its own.
        QTest::newRow("control held") << true << true;
        QTest::newRow("plain press") << false << false;
    }
    void controlKeyKeepsSelections()
    {
        QFETCH(bool, control);
        QFETCH(bool, firstKept);
        CThumbSet set;
        set.resize(600, 800);
        set.addPane(QStringLiteral("B"), false);
        set.addPane(QStringLiteral("A"), false);
        set.getPane(0)->setThumbnailWidget(0, filledWidget(2));
        set.getPane(1)->setThumbnailWidget(0, filledWidget(2));
        set.show();
        QVERIFY(QTest::qWaitForWindowExposed(&set));
        CThumbnailListWidget* first = set.getPane(0)->getThumbnailWidget(0)->listWidget();
        CThumbnailListWidget* second = set.getPane(1)->getThumbnailWidget(0)->listWidget();
        // An empty or not yet fitted list is 10 pixels high. Waiting for more makes sure the cells
        // are laid out, or the clicks below could miss them.
        QTRY_VERIFY(first->height() > 10 && second->height() > 10);

        QTest::mouseClick(first->viewport(), Qt::LeftButton, Qt::NoModifier,
                          first->visualItemRect(first->item(0)).center());
        QCOMPARE(first->selectedItems().size(), 1);
        QTest::mouseClick(second->viewport(), Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier,
                          second->visualItemRect(second->item(1)).center());
        QCOMPARE(second->selectedItems().size(), 1);
        // Each list manages its own selection, so it is the set that has to clear the other list
        // after a press without the control key.
        QCOMPARE(first->selectedItems().size(), firstKept ? 1 : 0);
        // The set collects the selected items of all its panes: 1 + 1 with the key held, otherwise
        // just the one clicked last.
        QCOMPARE(set.selectedItems().size(), firstKept ? 2 : 1);
    }

    void doubleClickGuard()
    {
        CThumbSet set;
        set.setCollapsible(true);
        set.addPane(QStringLiteral("2024-03-01"), false);
        CThumbPane* pane = set.getPane(0);
        pane->setThumbnailWidget(0, filledWidget(1));
        // Collapsed before the set is shown, so the test starts from a known state without a click
        // that would already start the time guard.
        pane->collapse();
        set.show();
        QVERIFY(QTest::qWaitForWindowExposed(&set));
        QVERIFY(pane->isCollapsed());

        // Clicking the title of the collapsed pane expands it through the set.
        QTest::mouseClick(pane->header()->titleButton(), Qt::LeftButton);
        QVERIFY(pane->isHeaderSelected());
        // One click on the title does two things: it selects the header and opens the pane.
        QVERIFY(!pane->isCollapsed());
        // The double click that follows does nothing.
        pane->slotHeaderDoubleClicked();
        QVERIFY(!pane->isCollapsed());
        // Later than 500 ms it toggles again.
        QTest::qWait(600);
        // The wait of 600 ms puts this call past the limit of 500 ms, so it counts as a double
        // click of its own.
        pane->slotHeaderDoubleClicked();
        QVERIFY(pane->isCollapsed());
        // The expand button toggles too.
        QTest::mouseClick(pane->header()->expandButton(), Qt::LeftButton);
        // The button works straight after the double click: the guard applies to the header's
        // double click and does not delay it.
        QVERIFY(!pane->isCollapsed());
        QVERIFY(!pane->header()->expandButton()->isChecked()); // checked means collapsed
    }

    void singlePaneStaysExpanded()
    {
        CThumbSet set;
        set.addPane(QStringLiteral("A"), false);
        set.addPane(QStringLiteral("B"), false);
        // collapse() called directly works even in a set that is not collapsible; the restriction
        // concerns what the set does on a request.
        set.getPane(0)->collapse();
        set.getPane(1)->collapse();
        // Not collapsible: the expand request of a pane's button is only an expand.
        emit set.getPane(0)->signalContentCollapseExpandChanged();
        QVERIFY(!set.getPane(0)->isCollapsed());
        // Sending the request again is what tells an expand from a toggle, as a toggle would close
        // the pane here.
        emit set.getPane(0)->signalContentCollapseExpandChanged();
        QVERIFY(!set.getPane(0)->isCollapsed());
        set.getPane(0)->collapse();
        QVERIFY(set.removePaneAt(true, 1));
        // Pane 0 was collapsed just before, so the removal itself must have opened it. Otherwise
        // its content would stay out of reach in such a set.
        QVERIFY(!set.getPane(0)->isCollapsed()); // one pane left, and the set is not collapsible
    }

    void headerSelection_data()
    {
        QTest::addColumn<bool>("multiHeader");
        QTest::newRow("single header") << false;
        QTest::newRow("multi header") << true;
    }
    void headerSelection()
    {
        QFETCH(bool, multiHeader);
        CThumbSet set;
        set.setMultiHeaderSelection(multiHeader);
        set.addPane(QStringLiteral("B"), false);
        set.addPane(QStringLiteral("A"), false);
        // Connected before the first click, so that the counts below cover every change.
        QSignalSpy spy(&set, &CThumbSet::signalPaneSelectionChanged);
        set.show();
        QVERIFY(QTest::qWaitForWindowExposed(&set));
        QTest::mouseClick(set.getPane(0)->header()->titleButton(), Qt::LeftButton);
        QTest::mouseClick(set.getPane(1)->header()->titleButton(), Qt::LeftButton);
        QVERIFY(set.getPane(1)->isHeaderSelected());
        // With single selection the click on the second header clears the first; with multiple
        // selection both stay selected. The checked look of the title follows the selection.
        QCOMPARE(set.getPane(0)->isHeaderSelected(), multiHeader);
        QCOMPARE(set.getPane(0)->header()->isTitleChecked(), multiHeader);
        QCOMPARE(set.selectedPane(), set.getPane(1));
        // Two clicks give two signals in both modes, so the silent clearing of the first header in
        // single mode sends none of its own.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().at(1).toBool(), true);
        // A pane going away with its header selected says so first.
        QVERIFY(set.removePaneAt(true, 1));
        // The second signal argument tells whether the header is selected. Removing the selected
        // pane sends false, so that listeners do not hold on to a pane that is going away.
        QCOMPARE(spy.last().at(1).toBool(), false);
    }

    void groupTitles()
    {
        QCOMPARE(CThumbPane::thumbnailGroupTitle(0), QStringLiteral("Images"));
        QCOMPARE(CThumbPane::thumbnailGroupTitle(1), QStringLiteral("Captured"));
        QCOMPARE(CThumbPane::thumbnailGroupTitle(2), QStringLiteral("Charts"));
        QCOMPARE(CThumbPane::thumbnailGroupTitle(3), QStringLiteral("User Generated"));
        // A group number outside 0 to 3 falls back to the title of group 0.
        QCOMPARE(CThumbPane::thumbnailGroupTitle(9), QStringLiteral("Images"));
    }

    void elidedTitle()
    {
        CThumbHeaderFrame header(QStringLiteral("A rather long\nrecordset   title that runs on and on and on"), nullptr);
        header.resize(120, 30);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        CDPushButton* title = header.titleButton();
        // Line breaks and runs of blanks become single blanks, as the title is drawn on one line.
        // The full text stays available although only part of it fits.
        QCOMPARE(title->fullText(), QStringLiteral("A rather long recordset title that runs on and on and on"));
        // repaint() paints at once instead of queueing an update, so the elided state read next
        // belongs to the width of 120.
        title->repaint();
        QVERIFY(title->isElided());
    }
};

KALVORA_TEST_MAIN(TestThumbPanes)
#include "test_thumbpanes.moc"
