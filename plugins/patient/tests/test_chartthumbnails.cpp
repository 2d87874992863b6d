// The chart thumbnail tree: grouping, numbering, look-ups and how a selected
// thumbnail is drawn.
#include "cchartthumbnailwidget.h"
#include "ctestenvironment.h"

#include <QtTest>

namespace {

SChartInfo chart(const QString& name, int page = 0)
{
    SChartInfo info;
    info.name = name;
    info.page = page;
    return info;
}

// Twice as wide as high, so it cannot fill the square thumbnail and leaves transparent bands above
// and below. The colour samples in the last test depend on those bands.
QPixmap picture()
{
    QPixmap p(80, 40);
    p.fill(Qt::blue);
    return p;
}

} // namespace

// Works on the widget's tree directly: top-level items are the groups, their children the charts,
// with text and number in column 0 and the picture in column 1.
class TestChartThumbnails : public QObject
{
    Q_OBJECT
private slots:
    void oneEntryPerChartIgnoringCase()
    {
        CChartThumbnailWidget tree;
        tree.addThumbnail(QStringLiteral("2024-05-01"), picture(), chart(QStringLiteral("a.xml")), false);
        tree.addThumbnail(QStringLiteral("2024-05-01"), picture(), chart(QStringLiteral("A.XML")), false);
        tree.addThumbnail(QStringLiteral("2024-05-02"), picture(), chart(QStringLiteral("b.xml")), false);
        QCOMPARE(tree.topLevelItemCount(), 2);
        QCOMPARE(tree.topLevelItem(0)->childCount(), 1);
        QVERIFY(tree.topLevelItem(0)->isExpanded());
        QCOMPARE(tree.topLevelItem(0)->child(0)->data(1, CChartThumbnailWidget::kThumbnailRole).value<QPixmap>().size(),
                 QSize(160, 160));
        // Look-ups are case-sensitive; a miss leaves the current item.
        QVERIFY(tree.selectChart(QStringLiteral("b.xml"), 0));
        QTreeWidgetItem* current = tree.currentItem();
        QVERIFY(!tree.selectChart(QStringLiteral("B.xml"), 0));
        QCOMPARE(tree.currentItem(), current);
        // Both groups still hold a chart, so neither may disappear.
        tree.removeEmptyGroups();
        QCOMPARE(tree.topLevelItemCount(), 2);
    }

    void numberedModeListsEveryPage()
    {
        CChartThumbnailWidget tree;
        // Set before the first thumbnail is added, so that the pages of one file become entries of
        // their own.
        tree.setNumbered(true);
        for (int page = 0; page < 3; ++page)
            tree.addThumbnail(QStringLiteral("g"), picture(), chart(QStringLiteral("h.xml"), page), false);
        QTreeWidgetItem* group = tree.topLevelItem(0);
        QCOMPARE(group->childCount(), 3);
        for (int i = 0; i < 3; ++i) {
            // Page numbers count from 0 but the shown ones from 1, so page 0 reads "1". The text
            // is trimmed because only the number matters here, not the blanks around it.
            QCOMPARE(group->child(i)->text(0).trimmed(), QString::number(i + 1));
            QVERIFY(group->child(i)->data(0, CChartThumbnailWidget::kNumberedRole).toBool());
        }
    }

    void groupRowsAndSelectedColours()
    {
        CChartThumbnailWidget tree;
        tree.resize(200, 500);
        tree.addThumbnail(QStringLiteral("g"), picture(), chart(QStringLiteral("a.xml")), false);
        tree.addThumbnail(QStringLiteral("g"), picture(), chart(QStringLiteral("b.xml")), false);
        tree.show();
        // Row heights and the grabbed picture are meaningful only once the window has been laid
        // out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QCOMPARE(tree.visualItemRect(tree.topLevelItem(0)).height(), 30);
        QTreeWidgetItem* first = tree.topLevelItem(0)->child(0);
        QTreeWidgetItem* second = tree.topLevelItem(0)->child(1);
        // The first thumbnail sits 8 pixels lower in its cell.
        QCOMPARE(tree.visualItemRect(first).height(), 166 + 8);
        // The second thumbnail is used because the first one's extra 8 pixels would shift the
        // sample points. Focus is then removed, so the colours checked are those of a selected
        // item without focus.
        tree.setCurrentItem(second, 1);
        tree.clearFocus();
        // Row 1, column 1 below the first group: the picture cell of the second thumbnail. Both
        // samples lie 80 pixels into the 160 wide picture, at its horizontal middle and away from
        // the side borders.
        const QRect cell = tree.visualRect(tree.model()->index(1, 1, tree.model()->index(0, 0)));
        const QImage grab = tree.viewport()->grab().toImage();
        // Border at the picture's top edge, background inside next to it (the
        // thumbnail is letter-boxed, so its top rows are transparent).
        QCOMPARE(QColor(grab.pixel(cell.left() + 1 + 80, cell.top() + 1)), QColor(QStringLiteral("#26805c")));
        QCOMPARE(QColor(grab.pixel(cell.left() + 1 + 80, cell.top() + 10)), QColor(QStringLiteral("#92cbb3")));
    }
};

KALVORA_TEST_MAIN(TestChartThumbnails)
#include "test_chartthumbnails.moc"
