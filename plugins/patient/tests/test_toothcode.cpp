// The dental chart: outline texts, code texts, the item's picture and the
// dialog's interactive chart.

#include "cchartdialogs.h"
#include "cchartitemtoothcode.h"
#include "ctoothcodewidget.h"
#include "toothcodes.h"
#include "toothnumber.h"
#include "ctestenvironment.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <QDialogButtonBox>
#include <QGraphicsScene>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace kalvora;

namespace {

// The point is rounded to the nearest pixel, so the sampled spot may lie up to half a pixel away.
// It has to fall inside the image, since QImage gives an invalid colour outside it.
QColor pixelAt(const QImage& image, const QPointF& point)
{
    return image.pixelColor(point.toPoint());
}

// Red must lie more than 40 below green, which rules out greys and white: for 255, 255, 255 the
// test 255 < 215 fails. The bounds are loose, so blended shades pass too.
bool isTeal(const QColor& c)
{
    return c.green() > 150 && c.blue() > 150 && c.red() < c.green() - 40;
}

// Blue has to be more than 20 below red; pure white fails because 255 < 235 is false.
bool isBeige(const QColor& c)
{
    return c.red() > 150 && c.green() > 150 && c.blue() < c.red() - 20;
}

// Near white is enough, with a little more room in blue, so slight blending does not fail a check.
bool isWhite(const QColor& c)
{
    return c.red() > 235 && c.green() > 235 && c.blue() > 225;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. paths() runs once for each row
// that paths_data() adds.
class TestToothCode : public QObject
{
    Q_OBJECT
private slots:
    void paths_data();
    void paths();
    void quadrantTexts();
    void codesFromTexts();
    void outlineTable();
    void pictureFitsBox();
    void markedTeethPainted();
    void universalLabels();
    void widgetLayout();
    void occlusionButtonParts();
    void labelDialog();
    void toothCodeDialog();
};

// The elements column counts QPainterPath elements: a move or a line is one, a cubic is three.
// Closing adds a line back to the start when the path ends elsewhere, so move, line and close make
// 1 + 1 + 1 = 3.
void TestToothCode::paths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("elements");
    QTest::addColumn<bool>("closed");
    QTest::newRow("move line close") << "M 10,20 L 30,40 Z" << 3 << true;
    QTest::newRow("lower case") << "m 10,20 l 30,40 z" << 3 << true;
    QTest::newRow("numbers glued to letters") << "M10,20 L30,40 Z" << 3 << true;
    QTest::newRow("second pair ignored") << "M10,20 30,40" << 1 << false;
    // A curve short of a number adds nothing, but reading goes on: the move and the later line
    // give 2 elements.
    QTest::newRow("cubic of five numbers") << "M 0,0 C 10,10, 20,20, 30 L 40,40" << 2 << false;
    // One move and one complete curve: 1 + 3 = 4 elements.
    QTest::newRow("cubic") << "M 0,0 C10,10, 20,20, 30,30" << 4 << false;
}

void TestToothCode::paths()
{
    QFETCH(QString, text);
    QFETCH(int, elements);
    QFETCH(bool, closed);
    const QPainterPath path = pathFromSvgText(text);
    QCOMPARE(path.elementCount(), elements);
    // The row's own text selects the expected start. The cubic rows hold "10,10, 20,20", where a
    // space follows the comma, so they do not match "10,20" and are expected to start at 0.
    QCOMPARE(path.elementAt(0).x, text.contains(QLatin1String("10,20")) ? 10.0 : 0.0);
    if (closed) {
        // Closing a two-point path returns to its start.
        QCOMPARE(QPointF(path.elementAt(elements - 1)), QPointF(10, 20));
    }
}

// Keys are part * 100 + tooth, so 346 is part 3 of tooth 46 and reads "46_3". The quadrant index
// counts from 0: index 3 selects the teeth 41 to 48.
void TestToothCode::quadrantTexts()
{
    QMap<int, bool> map {{46, true}, {146, true}, {346, true}, {246, false}, {16, true}, {516, true}, {21, true}};
    // Part 3 is listed before part 1 although 146 sorts before 346 in the map, so the order does
    // not follow the keys. 246 is held as false and is left out.
    QCOMPARE(quadrantToothCodeTexts(map, 3, true), (QStringList {"46", "46_3", "46_1"}));
    // With the last argument false only whole teeth are listed, without their parts.
    QCOMPARE(quadrantToothCodeTexts(map, 3, false), QStringList {"46"});
    QCOMPARE(quadrantToothCodeTexts(map, 0, true), (QStringList {"16", "16_5"}));
    QCOMPARE(quadrantToothCodeTexts(map, 1, true), QStringList {"21"});
    QVERIFY(quadrantToothCodeTexts(map, 8, true).isEmpty());
}

// This is the way back from text to key: "18_3" becomes 3 * 100 + 18 = 318. The map sorts its
// keys, so the order of the texts is lost.
void TestToothCode::codesFromTexts()
{
    QMap<int, bool> map;
    toothCodesFromTexts({"18_3", "11", "48"}, map);
    QCOMPARE(map.keys(), (QList<int> {11, 48, 318}));
    CChartItemToothCode item;
    item.setCodeChecked(16, true);
    item.setCodeChecked(416, false);
    item.setCodeChecked(318, true);
    // A code set to false is not among the selected ones, and part 318 counts without its tooth 18
    // being set.
    QCOMPARE(item.selectedCodes(), (QVector<int> {16, 318}));
}

void TestToothCode::outlineTable()
{
    const QMap<int, QList<QPainterPath>>& outlines = CChartItemToothCode::outlines();
    // There are 52 teeth, 32 permanent and 20 milk teeth, and five occlusion parts for each of the
    // permanent ones: 52 + 160 = 212 entries.
    QCOMPARE(outlines.size(), 52 + 32 * 5);
    // These upper molars have two root outlines before the crown; the other teeth have one.
    const QList<int> three {55, 65, 16, 17, 18, 26, 27, 28};
    for (int tooth : chartTeeth())
        QCOMPARE(outlines.value(tooth).size(), three.contains(tooth) ? 3 : 2);
    // Tooth 11 is the given outline: its crown ends near y 625.
    QVERIFY(qAbs(outlines.value(11).last().boundingRect().bottom() - 625.7) < 1);
    // Crowns last: lowest for the upper teeth, top for the lower ones.
    for (int tooth : {13, 26, 53}) {
        const QList<QPainterPath>& list = outlines.value(tooth);
        QVERIFY(list.last().boundingRect().bottom() >= list.first().boundingRect().bottom());
    }
    for (int tooth : {46, 33, 84}) {
        const QList<QPainterPath>& list = outlines.value(tooth);
        QVERIFY(list.last().boundingRect().top() <= list.first().boundingRect().top());
    }
    // The rectangle is about 674 wide and 578 high. The picture tests below derive their boxes
    // from it instead of repeating these numbers.
    const QRectF all = CChartItemToothCode::outlineRect();
    QVERIFY(qAbs(all.left() - 520.8) < 3 && qAbs(all.right() - 1195.2) < 3);
    QVERIFY(qAbs(all.top() - 400.2) < 3 && qAbs(all.bottom() - 977.9) < 3);
    // The occlusion diagrams sit between the arches.
    QVERIFY(outlines.value(116).first().boundingRect().top() > 630);
    QVERIFY(outlines.value(346).first().boundingRect().bottom() < 740);
    // An occlusion part is a single outline, unlike a tooth with its roots and crown.
    QCOMPARE(outlines.value(111).size(), 1);
}

void TestToothCode::pictureFitsBox()
{
    CChartItemToothCode item;
    const QRectF r = CChartItemToothCode::outlineRect();
    // The box is half the outline's height and twice as wide as it is high, about 578 by 289.
    // Height therefore limits the scale to 0.5, where width alone would allow about 0.86.
    item.setRect(QRectF(0, 0, 2 * r.height() * 0.5, r.height() * 0.5));
    item.updateTransform();
    QCOMPARE(item.scaleFactor(), 0.5);
    // Full height, centred horizontally.
    QVERIFY(qAbs(item.offset().y() + r.top() * 0.5) < 1e-9);
    const double left = item.offset().x() + r.left() * 0.5;
    // Half of the width left over lies on each side: about (578 - 337) / 2 = 120.
    QVERIFY(qAbs(left - (r.height() - r.width() * 0.5) * 0.5) < 1e-9);
}

void TestToothCode::markedTeethPainted()
{
    QGraphicsScene scene;
    auto* item = new CChartItemToothCode;
    // The scene owns the item from here on and deletes it, so the test must not.
    scene.addItem(item);
    const QRectF r = CChartItemToothCode::outlineRect();
    // A box of the outline's own size gives scale 1, so an outline point becomes a pixel by
    // subtracting the rectangle's top left corner, as shift does below.
    item->setRect(QRectF(0, 0, r.width(), r.height()));
    item->updateTransform();
    item->setCodeChecked(16, true);
    // The explicit false has to override nothing but its own part: 416 is sampled as beige below
    // although tooth 16 is marked.
    item->setCodeChecked(416, false);
    item->setCodeChecked(521, true);
    QImage image(int(r.width()), int(r.height()), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, image.width(), image.height()), QRectF(0, 0, r.width(), r.height()));
    painter.end();
    const QPointF shift(-r.left(), -r.top());
    // A negative index counts from the end, so -1 is the crown whether the tooth has one root
    // outline or two.
    auto centreOf = [&](int code, int index) {
        const QList<QPainterPath>& list = CChartItemToothCode::outlines().value(code);
        return list.at(index < 0 ? list.size() + index : index).boundingRect().center() + shift;
    };
    // A marked tooth is teal, roots and crown; the left part of its diagram is beige.
    QVERIFY(isTeal(pixelAt(image, centreOf(16, -1))));
    QVERIFY(isTeal(pixelAt(image, centreOf(16, 0))));
    QVERIFY(isBeige(pixelAt(image, centreOf(416, 0) + QPointF(-2, 0))));
    // Unmarked: crown white, root beige; a marked occlusion centre teal.
    QVERIFY(isWhite(pixelAt(image, centreOf(13, -1))));
    QVERIFY(isBeige(pixelAt(image, centreOf(13, 0) + QPointF(0, 10))));
    QVERIFY(isTeal(pixelAt(image, centreOf(521, 0))));
}

// The second argument 1 selects the Universal system. It counts the permanent teeth from 18 as 1,
// so 11 is the eighth, and letters the milk teeth from A at 55 to T at 85.
void TestToothCode::universalLabels()
{
    QCOMPARE(toothNumberText(11, 1), QStringLiteral("8"));
    QCOMPARE(toothNumberText(18, 1), QStringLiteral("1"));
    QCOMPARE(toothNumberText(55, 1), QStringLiteral("A"));
    QCOMPARE(toothNumberText(85, 1), QStringLiteral("T"));
}

void TestToothCode::widgetLayout()
{
    CToothCodeWidget widget;
    widget.setToothCodes({{12, true}, {311, true}});
    widget.resize(690, 300);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Teeth follow each other at 36 pixels, so 48 stands 7 * 36 = 252 left of 41's column. Between
    // 11 and 21 the step is 52, which leaves a gap of 16 at the midline.
    QCOMPARE(widget.button(11, false)->pos(), QPoint(301, 46));
    QCOMPARE(widget.button(21, false)->pos(), QPoint(353, 46));
    QCOMPARE(widget.button(11, true)->pos(), QPoint(301, 98));
    QCOMPARE(widget.button(51, false)->pos(), QPoint(301, -6));
    QCOMPARE(widget.button(48, false)->pos(), QPoint(301 - 7 * 36, 210));
    // One button for each of the 52 teeth and an occlusion button for each of the 32 permanent
    // ones.
    QCOMPARE(widget.findChildren<CToothCodeButton*>().size(), 52 + 32);
    // The generated pictures: a normal and a selected one per tooth.
    for (int tooth : chartTeeth()) {
        for (const char* state : {"normal", "selected"}) {
            const QImage picture(QStringLiteral(":/images/tooth/tooth_%1_%2.png").arg(tooth).arg(state));
            // A picture absent from the resources loads as a null image of size 0 x 0, so the size
            // check also proves that it exists.
            QCOMPARE(picture.size(), QSize(36, 44));
        }
    }
    QVERIFY(widget.button(12, false)->isChecked());
    QVERIFY(!widget.button(11, false)->isChecked());
    // The button counts parts from 0, so code 311, part 3 of tooth 11, is found under key 2. The
    // tooth's own button stays unchecked.
    QVERIFY(widget.button(11, true)->m_mapPartChecked.value(2));
    // Later resizes leave the buttons where they are.
    widget.resize(900, 400);
    QCOMPARE(widget.button(11, false)->pos(), QPoint(301, 46));
    // The spy starts after setToothCodes(), so it counts only what the click sends.
    QSignalSpy spy(&widget, &CToothCodeWidget::signalToothCodeChecked);
    widget.button(13, false)->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 13);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
}

void TestToothCode::occlusionButtonParts()
{
    CToothCodeButton button;
    // With true the button stands for the tooth's occlusion diagram, and its signal carries part
    // codes such as 516 instead of 16.
    button.setCode(16, true);
    QSignalSpy spy(&button, &CToothCodeButton::signalToothCodeChecked);
    // The centre square lies inside the wedges' circle: it wins.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(17, 21));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 516);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    // The top wedge, then the centre again off.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(17, 12));
    QCOMPARE(spy.at(1).at(0).toInt(), 116);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(17, 21));
    // The button remembers each part's state: the second click on the centre switches it off,
    // although the top wedge was clicked in between.
    QCOMPARE(spy.at(2).at(1).toBool(), false);
    // Outside every part nothing happens, and the button never takes a checked state.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(spy.count(), 3);
    QVERIFY(!button.isChecked());
}

// One dialog is used throughout: the text is set, edited, cancelled and then accepted, so each
// step starts from what the one before left.
void TestToothCode::labelDialog()
{
    QCOMPARE(CChartLabelBox(CChartLabelBox::eAdd).windowTitle(), QStringLiteral("Add"));
    CChartLabelBox dialog(CChartLabelBox::eEdit);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit"));
    QPushButton* ok = dialog.buttonBox()->button(QDialogButtonBox::Ok);
    dialog.setLabelText(QString());
    QVERIFY(!ok->isEnabled());
    dialog.setLabelText(QStringLiteral("Upper arch"));
    QVERIFY(ok->isEnabled());
    dialog.editor()->setPlainText(QStringLiteral(" "));
    // Text is not trimmed for this check: a single space is enough to enable OK.
    QVERIFY(ok->isEnabled());
    dialog.editor()->clear();
    QVERIFY(!ok->isEnabled());
    dialog.editor()->setPlainText(QString(250, QLatin1Char('x')));
    // Text set from code is cut to 200 characters as well, not just typed text.
    QCOMPARE(dialog.editor()->toPlainText().size(), 200);
    // Cancel keeps the caller's text; OK takes the editor's.
    dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The editor holds 200 letters at this point, yet the member still has the text given to
    // setLabelText().
    QCOMPARE(dialog.m_strLabelText, QStringLiteral("Upper arch"));
    dialog.editor()->setPlainText(QStringLiteral("Lower arch"));
    // QPushButton ignores click() while it is disabled. OK was disabled by the cleared editor, so
    // the text set just before is what makes this click count.
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_strLabelText, QStringLiteral("Lower arch"));
}

void TestToothCode::toothCodeDialog()
{
    CChartToothCode dialog;
    dialog.setToothCodes({{16, true}});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dental Chart"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CToothCodeButton* tooth = dialog.toothCodeWidget()->button(21, false);
    QVERIFY(tooth);
    QVERIFY(dialog.toothCodeWidget()->button(16, false)->isChecked());
    tooth->click();
    // The second click leaves 21 in the map as false instead of removing it. The comparison below
    // therefore expects both keys.
    tooth->click();
    dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_mapSelectedCode, (QMap<int, bool> {{16, true}, {21, false}}));
    // The item takes the map whole: 21 is drawn unmarked and not written.
    CChartItemToothCode item;
    item.m_mapSelectedCode = dialog.m_mapSelectedCode;
    QCOMPARE(item.selectedCodes(), QVector<int> {16});
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
KALVORA_TEST_MAIN(TestToothCode)
#include "test_toothcode.moc"
