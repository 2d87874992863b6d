// Patient chart items on a page of a chart manager.

#include "chartfixture.h"
#include "patientchartitems.h"
#include "ctestenvironment.h"

#include "cchartitemlabel.h"
#include "cchartitemtextbox.h"
#include "datetimetext.h"
#include "spatientdisplayinfo.h"

#include <QCheckBox>
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

namespace {

// Delivers a left press at the item's centre straight to the item through its scene, without the
// hit test a view would make, so another item lying on top cannot take it. The item must already
// be in a scene, and no release follows.
void press(QGraphicsItem* item)
{
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    event.setScenePos(item->sceneBoundingRect().center());
    event.setPos(item->mapFromScene(event.scenePos()));
    item->scene()->sendEvent(item, &event);
}

// The button is created and named before the group takes the proxy. The name, not the caption, is
// what radioButtonsByName() expects to tie buttons together.
CChartItemWidgetProxy* radio(CChartItemGroup* group, const QString& name, const QString& caption)
{
    auto* proxy = new CChartItemWidgetProxy;
    proxy->createRadioButton(caption);
    proxy->m_strName = name;
    group->addToGroup(proxy);
    return proxy;
}

// Gives null when the proxy holds another kind of widget. The callers use the result unchecked, so
// pass proxies that radio() made.
QRadioButton* radioOf(CChartItemWidgetProxy* proxy)
{
    return qobject_cast<QRadioButton*>(proxy->widget());
}

} // namespace

// kinds() and textFormatting() work on items that are in no scene. The other tests need a page,
// take it from their own SChartSetup and act on the items through orderDown() or press().
class TestPatientChartItems : public QObject
{
    Q_OBJECT
private slots:
    void kinds();
    void orderDown();
    void textFormatting();
    void radioButtonsByName();
    void comboRaisedAndModified();
    void clearSignature();
    void toothCodeButton();
};

void TestPatientChartItems::kinds()
{
    CChartItemEllipseDraw ellipse;
    QCOMPARE(ellipse.type(), 65548);
    QCOMPARE(int(ellipse.flags()), 2055);
    ellipse.setEllipse(QRectF(10, 20, 40, 30));
    QCOMPARE(ellipse.getRect(), QRectF(10, 20, 40, 30));
    QCOMPARE(ellipse.scenePath().boundingRect(), QRectF(10, 20, 40, 30));
    CChartItemRectDraw rectangle;
    QCOMPARE(rectangle.type(), 65549);
    QCOMPARE(rectangle.getTypeName(), QStringLiteral("Rectangle Annotation"));
    CChartItemGroup group;
    QCOMPARE(group.type(), 65550);
    QCOMPARE(int(group.flags()), 2048);
    QVERIFY(group.m_strBlockName.isEmpty());
    QCOMPARE(group.blockOrigin(), QPointF());
    CChartItemWidgetProxy proxy;
    QCOMPARE(proxy.type(), 65551);
    QCOMPARE(int(proxy.flags()), 2054);
    QCOMPARE(proxy.m_nWidgetType, 0);
    proxy.createLineEdit();
    QCOMPARE(proxy.m_nWidgetType, int(CChartItemWidgetProxy::eLineEdit));
    // Fractions are cut off, not rounded: 80.7 by 20.2 gives a widget of 80 by 20, where rounding
    // would give a width of 81.
    proxy.onRectChanged(QRectF(0, 0, 80.7, 20.2));
    QCOMPARE(proxy.widget()->size(), QSize(80, 20));
}

void TestPatientChartItems::orderDown()
{
    charttest::SChartSetup setup;
    CChartPage* page = setup.page();
    auto* below = new CChartItemRectDraw;
    auto* above = new CChartItemRectDraw;
    auto* alone = new CChartItemRectDraw;
    for (auto* item : {below, above, alone})
        page->addItem(item);
    // On both axes below covers 100 to 150 and above 120 to 170, so they overlap from 120 to 150.
    // The third item, at 400, meets neither.
    below->setRectangle(QRectF(100, 100, 50, 50));
    above->setRectangle(QRectF(120, 120, 50, 50));
    alone->setRectangle(QRectF(400, 400, 20, 20));
    below->setZValue(-0.5);
    above->setZValue(2);
    // Cleared after the items are added and placed, so that the flag checked after orderDown() is
    // not left over from the set-up.
    page->setModified(false);
    above->setSelected(true);
    above->orderDown();
    // The item goes 0.1 under the one it overlaps, from 2 past -0.5 to -0.6, and not one step down
    // from its own value.
    QCOMPARE(above->zValue(), -0.6);
    QVERIFY(page->isModified());
    page->clearSelection();
    alone->setZValue(3);
    alone->setSelected(true);
    alone->orderDown();
    // With nothing overlapping it the item goes from 3 to 0. Qt compares doubles with a tolerance
    // relative to their size, so the check is exact at 0.0 but not at -0.6.
    QCOMPARE(alone->zValue(), 0.0);
}

void TestPatientChartItems::textFormatting()
{
    CChartItemTextBox box;
    box.setPlainText(QStringLiteral("first line\nsecond line"));
    // A factor becomes a proportional height in percent, 1.5 giving 150, and it reaches both
    // blocks although no text is selected.
    box.setLineSpacing(1.5);
    QTextBlock block = box.document()->firstBlock();
    QCOMPARE(block.blockFormat().lineHeight(), 150.0);
    QCOMPARE(block.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(block.next().blockFormat().lineHeight(), 150.0);
    // Taking indent away at 0 leaves 0; it does not go negative.
    box.changeIndent(false);
    QCOMPARE(block.blockFormat().indent(), 0);
    box.changeIndent(true);
    QCOMPARE(box.document()->firstBlock().blockFormat().indent(), 1);
    // Not being edited: the whole text, and no selection left behind.
    box.setTextStrikeOut(true);
    // At the end of the document charFormat() describes the last character, so the second line is
    // covered as well. The same cursor reads the background colour further down.
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    QVERIFY(cursor.charFormat().fontStrikeOut());
    QVERIFY(!box.textCursor().hasSelection());
    box.setTextBackgroundColor(QColor(Qt::yellow));
    QCOMPARE(cursor.charFormat().background().color(), QColor(Qt::yellow));
    box.setListFormat(QTextListFormat::ListDecimal, QStringLiteral("("), QStringLiteral(")"));
    // A new cursor stands at the start of the text. currentList() is null outside a list, hence
    // the check before its format is read.
    QTextCursor inList(box.document());
    QVERIFY(inList.currentList());
    QCOMPARE(inList.currentList()->format().numberSuffix(), QStringLiteral(")"));
}

void TestPatientChartItems::radioButtonsByName()
{
    charttest::SChartSetup setup;
    CChartPage* page = setup.page();
    auto* block = new CChartItemGroup;
    auto* other = new CChartItemGroup;
    page->addItem(block);
    page->addItem(other);
    CChartItemWidgetProxy* yes = radio(block, "smoker", "Yes");
    CChartItemWidgetProxy* no = radio(block, "smoker", "No");
    // Shares the group with the button that is pressed but not its name; the next one shares the
    // name but not the group. Only "Yes" for "smoker" in the first block shares both, so only that
    // one may be unchecked.
    CChartItemWidgetProxy* pets = radio(block, "pets", "Yes");
    CChartItemWidgetProxy* elsewhere = radio(other, "smoker", "Yes");
    for (auto* proxy : {yes, no, pets, elsewhere})
        radioOf(proxy)->setChecked(true);
    page->setModified(false);
    press(no);
    QVERIFY(!radioOf(yes)->isChecked());
    QVERIFY(radioOf(pets)->isChecked());
    QVERIFY(radioOf(elsewhere)->isChecked());
    QVERIFY(page->isModified());
}

void TestPatientChartItems::comboRaisedAndModified()
{
    charttest::SChartSetup setup;
    CChartPage* page = setup.page();
    auto* block = new CChartItemGroup;
    page->addItem(block);
    auto* proxy = new CChartItemWidgetProxy;
    CProxyComboBox* combo = proxy->createComboBox();
    // Filling an empty combo box makes index 0 current, so setCurrentIndex(1) below is a real
    // change that the box signals.
    combo->addItems({"a", "b"});
    block->addToGroup(proxy);
    auto* top = new CChartItemRectDraw;
    page->addItem(top);
    top->setZValue(5);
    press(proxy);
    QVERIFY(block->zValue() > 5);
    // Cleared after the press, so that raising the block cannot account for the flag; it has to
    // come from the new index.
    page->setModified(false);
    combo->setCurrentIndex(1);
    QVERIFY(page->isModified());
}

void TestPatientChartItems::clearSignature()
{
    charttest::SChartSetup setup;
    CChartPage* page = setup.page();
    auto* block = new CChartItemGroup;
    page->addItem(block);
    auto* frame = new CChartItemRectDraw;
    // The frame covers x from 100 to 400 and y from 100 to 200. The date label lies within it but
    // is added to the page, not to the block.
    frame->setRectangle(QRectF(100, 100, 300, 100));
    block->addToGroup(frame);
    auto* date = new CChartItemLabel;
    date->setLabelType(41);
    date->setRect(QRectF(300, 170, 80, 20));
    page->addItem(date);
    auto* clear = new CChartItemWidgetProxy;
    clear->createPushButton(QStringLiteral("Clear"));
    clear->setPos(120, 170);
    block->addToGroup(clear);
    // The item joins the page before it gets its path, which is given in scene coordinates.
    auto stroke = [page](const QPointF& from, const QPointF& to) {
        auto* item = new CChartItemFreeDraw;
        page->addItem(item);
        QPainterPath path(from);
        path.lineTo(to);
        item->setPathFromScene(path);
        return item;
    };
    CChartItemFreeDraw* inside = stroke(QPointF(150, 130), QPointF(250, 150));
    // Both ends lie within the frame, the first just 1 to the right of its left side at 100, and
    // still this stroke must stay. Holding the path's points is therefore not enough for a stroke
    // to be cleared.
    CChartItemFreeDraw* edge = stroke(QPointF(101, 130), QPointF(250, 150));
    CChartItemFreeDraw* outside = stroke(QPointF(500, 130), QPointF(520, 150));
    // The lists are compared by address alone, so the cleared stroke is not touched after the
    // press, when it may be gone.
    const QList<QGraphicsItem*> before = page->items();
    press(clear);
    const QList<QGraphicsItem*> after = page->items();
    QVERIFY(!after.contains(inside));
    QVERIFY(after.contains(edge));
    QVERIFY(after.contains(outside));
    QCOMPARE(before.size() - after.size(), 1);
    QCOMPARE(date->toPlainText(), kalvora::dateToString(kalvora::currentDate(), kalvora::getDateFormat()));
}

void TestPatientChartItems::toothCodeButton()
{
    charttest::SChartSetup setup;
    CChartPage* page = setup.page();
    auto* block = new CChartItemGroup;
    page->addItem(block);
    CChartItemLabel* labels[8];
    // The eight labels take types 33 to 40 in order. The checks below show the tooth's tens digit
    // choosing the label: 21 goes to index 1 and 46 to index 3.
    for (int q = 0; q < 8; ++q) {
        labels[q] = new CChartItemLabel;
        labels[q]->setLabelType(33 + q);
        block->addToGroup(labels[q]);
    }
    labels[0]->setLabelText(QStringLiteral("16 16_5"));
    auto* plus = new CChartItemWidgetProxy;
    plus->createPushButton(QStringLiteral("+"));
    block->addToGroup(plus);

    QMap<int, bool> offered;
    // Replaces the dialog with a function that notes the codes it is offered and declines, so the
    // label must stay as it was.
    CChartItemWidgetProxy::setToothCodeDialog([&offered](QMap<int, bool>& codes, QWidget*) {
        offered = codes;
        return false;
    });
    press(plus);
    // A surface is folded into the code as hundreds: "16_5" is offered as 5 * 100 + 16 = 516,
    // beside the whole tooth 16.
    QCOMPARE(offered, (QMap<int, bool> {{16, true}, {516, true}}));
    QCOMPARE(labels[0]->labelText(), QStringLiteral("16 16_5"));

    CChartItemWidgetProxy::setToothCodeDialog([](QMap<int, bool>& codes, QWidget*) {
        // Accepting replaces the old codes: 16 is switched off and 516 is left out, so the first
        // label ends up empty.
        codes = {{16, false}, {21, true}, {346, true}, {46, true}, {146, true}};
        return true;
    });
    press(plus);
    // The dialog is set for the class, not for one button, so it is taken out again before other
    // code can meet it.
    CChartItemWidgetProxy::setToothCodeDialog({});
    QCOMPARE(labels[0]->labelText(), QString());
    QCOMPARE(labels[1]->labelText(), QStringLiteral("21"));
    // The whole tooth comes first, then surface 3 before surface 1, which is not the key order of
    // the map (46, 146, 346).
    QCOMPARE(labels[3]->labelText(), QStringLiteral("46 46_3 46_1"));
    QVERIFY(page->isModified());
}

KALVORA_TEST_MAIN(TestPatientChartItems)
#include "test_patientchartitems.moc"
