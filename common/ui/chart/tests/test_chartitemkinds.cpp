// Chart items and their tracker.

#include "chartfixture.h"
#include "ctestenvironment.h"
#include "hostiletext.h"

#include "cchartitemimagebox.h"
#include "cchartitemlabel.h"
#include "cchartitemlinedraw.h"
#include "cchartitemtextbox.h"
#include "ctracker.h"
#include "showntext.h"

#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

using namespace charttest;

// Lets the mode be stored in a QVariant, which the test table's column of this type needs. It has
// to stand outside any namespace.
Q_DECLARE_METATYPE(CTracker::EMode)

namespace {

constexpr CTracker::EMode kBox = CTracker::EMode::eBox;
constexpr CTracker::EMode kLine = CTracker::EMode::eLine;

// The key handler of a text box, reachable from the test.
class CKeyedTextBox : public CChartItemTextBox
{
public:
    using CChartItemTextBox::keyPressEvent;
};

// Passes a key press straight to the box's handler, without focus or a scene event. The result
// tells whether the text changed, not whether the key was accepted: a key that only moves the
// cursor gives false.
bool sendKey(CKeyedTextBox* box, int key, const QString& text = QString())
{
    const QString before = box->toPlainText();
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    box->keyPressEvent(&event);
    return box->toPlainText() != before;
}

} // namespace

// Items that are put on a page are created with new, because the page owns them. Items tested
// without a page live on the stack and must not be added to one, or they would be deleted twice.
class TestChartItemKinds : public QObject
{
    Q_OBJECT
private slots:
    void tracker_data();
    void tracker();
    void trackerKeepsFirstBounds();
    void lineKeepsTinyBox();
    void lineMirrorsAfterFlip();
    void boxOfOtherKindKeepsZero();
    void pixmapFitsBox();
    void imagePathFromResourceOrRecord();
    void textBoxOverflow();
    void textBoxReadsNoLocalFile();
    void fitTextToBox();
    void toothListLabel();
    void labelKeepsTextWhenEmpty();
    void chartItemLookup();
    void bringToFront();
    void opacityBackToOpaque();
    void alignmentTexts_data();
    void alignmentTexts();
    void digits_data();
    void digits();
};

// Each row hovers over a spot of the frame, optionally presses there, then moves. The hit code is
// the one after the move, and for a line it can differ from the handle first grabbed, because the
// dragged end may cross the fixed one. In these rows 1, 3 and 4 are the left, right and bottom
// edges, 5, 6 and 8 the top left, bottom left and bottom right corners, and 9 the body.
void TestChartItemKinds::tracker_data()
{
    QTest::addColumn<CTracker::EMode>("mode");
    QTest::addColumn<bool>("flipped");
    QTest::addColumn<QPointF>("hover");
    QTest::addColumn<bool>("press");
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QRectF>("result");
    QTest::addColumn<int>("hitCode");
    QTest::addColumn<bool>("flippedAfter");

    // Every row starts from the frame 10, 10, 20 x 20 inside the bounds 0, 0, 100 x 100.
    QTest::newRow("left edge past the right edge") << kBox << false << QPointF(10, 20) << true << QPointF(50, 20) << true
                                                   << QRectF(29, 10, 1, 20) << 1 << false;
    // The top stays at 10 and the height stops at 1; a box never turns over, unlike a line.
    QTest::newRow("bottom edge above the top") << kBox << false << QPointF(20, 30) << true << QPointF(20, 0) << true
                                               << QRectF(10, 10, 20, 1) << 4 << false;
    // The dragged corner passes the fixed one at 10, 10 on both axes, so both sides stop at 1.
    QTest::newRow("box corner past its opposite") << kBox << false << QPointF(30, 30) << true << QPointF(5, 5) << true
                                                  << QRectF(10, 10, 1, 1) << 8 << false;
    // The fixed end is 10, 10 and the dragged one lands on 5, 5, so the box spans 5 to 10 both
    // ways. Crossing on both axes leaves the slope as it was, so the line is not flipped.
    QTest::newRow("line end above and left") << kLine << false << QPointF(30, 30) << true << QPointF(5, 5) << true
                                             << QRectF(5, 5, 5, 5) << 5 << false;
    // Only x crosses the fixed end at 10, 10. The box spans x 5 to 10 and y 10 to 40, and the line
    // now runs from bottom left to top right, which is the flipped state.
    QTest::newRow("line end left only") << kLine << false << QPointF(30, 30) << true << QPointF(5, 40) << true
                                        << QRectF(5, 10, 5, 30) << 6 << true;
    // A flipped line has its fixed end at 10, 30. Moving the other end to 5, 5 crosses it in x
    // only, giving y 5 to 30, and one crossing undoes the flip.
    QTest::newRow("flipped line end left only") << kLine << true << QPointF(30, 10) << true << QPointF(5, 5) << true
                                                << QRectF(5, 5, 5, 25) << 5 << false;
    // Here only y crosses the fixed end at 10, 30: the box runs to 40, 50 and the flip is undone
    // again.
    QTest::newRow("flipped line end below") << kLine << true << QPointF(30, 10) << true << QPointF(40, 50) << true
                                            << QRectF(10, 30, 30, 20) << 8 << false;
    // The move by 180 is cut so that the right edge stops at 100: left is 100 - 20 = 80. The size
    // must not change in a move.
    QTest::newRow("move stops at the page") << kBox << false << QPointF(20, 20) << true << QPointF(200, 20) << true
                                            << QRectF(80, 10, 20, 20) << 9 << false;
    QTest::newRow("move stops at the top left") << kBox << false << QPointF(20, 20) << true << QPointF(-50, -50) << true
                                                << QRectF(0, 0, 20, 20) << 9 << false;
    // The right edge stops at 100, so the width is 100 - 10 = 90. In a resize the opposite edge
    // stays where it is.
    QTest::newRow("resize cut at the page") << kBox << false << QPointF(30, 20) << true << QPointF(150, 20) << true
                                            << QRectF(10, 10, 90, 20) << 3 << false;
    // The left edge stops at 0 and the right edge stays at 30, so the width grows to 30.
    QTest::newRow("resize left cut at the page") << kBox << false << QPointF(10, 20) << true << QPointF(-20, 20) << true
                                                 << QRectF(0, 10, 30, 20) << 1 << false;
    // Hovering alone finds the body, code 9, but without a press the move reports no change and
    // the frame stays.
    QTest::newRow("body drag without a press") << kBox << false << QPointF(20, 20) << false << QPointF(40, 40) << false
                                               << QRectF(10, 10, 20, 20) << 9 << false;
}

void TestChartItemKinds::tracker()
{
    QFETCH(CTracker::EMode, mode);
    QFETCH(bool, flipped);
    QFETCH(QPointF, hover);
    QFETCH(bool, press);
    QFETCH(QPointF, move);
    QFETCH(bool, changed);
    QFETCH(QRectF, result);
    QFETCH(int, hitCode);
    QFETCH(bool, flippedAfter);

    CTracker tracker(mode);
    tracker.setFlipped(flipped);
    tracker.setBounds(QRectF(0, 0, 100, 100));
    tracker.setGeometry(QPointF(10, 10), QSizeF(20, 20));
    // The calls follow the order of real mouse events: hover, then press, then move. Bounds and
    // geometry must be set before them, since the handles and the limits are derived from both.
    tracker.onHoverMove(hover);
    if (press)
        tracker.onMousePress(Qt::LeftButton, hover);
    QCOMPARE(tracker.onMouseMove(Qt::LeftButton, move), changed);
    QCOMPARE(QRectF(tracker.getPos(), tracker.getSize()), result);
    QCOMPARE(tracker.hitCode(), hitCode);
    QCOMPARE(tracker.isFlipped(), flippedAfter);
    // The override cursor belongs to the whole application, so one left behind would leak into the
    // next rows.
    tracker.restoreCursor();
    QVERIFY(!QApplication::overrideCursor());
}

// The tracker takes the page rectangle as its bounds once. Changing the page size and showing the
// box again must not replace them.
void TestChartItemKinds::trackerKeepsFirstBounds()
{
    SChartSetup setup;
    auto* box = new CChartItemTextBox;
    setup.page()->addItem(box); // the page owns it
    box->setRect(QRectF(0, 0, 50, 20));
    const QRectF first = setup.page()->pageRect();
    QCOMPARE(box->tracker().bounds(), first);
    setup.page()->setPageSize(QSizeF(100, 100), 0, 0, 0, 0);
    box->hide();
    box->show();
    QCOMPARE(box->tracker().bounds(), first);
}

// A horizontal or vertical line has no extent on one axis. That side is kept at 1e-13 instead of
// 0, so the rectangle is never empty.
void TestChartItemKinds::lineKeepsTinyBox()
{
    SChartSetup setup;
    auto* down = new CChartItemLineDraw;
    setup.page()->addItem(down);
    down->setLine(0, 10, 0, 60);
    // Comparing as float widens the accepted relative difference from about 1e-12 to about 1e-5,
    // which a value this small needs after coordinate arithmetic.
    QCOMPARE(float(down->getRect().width()), 1e-13f);
    QCOMPARE(down->getRect().height(), 50.0);
    QCOMPARE(down->flipState(), 0);

    auto* up = new CChartItemLineDraw;
    setup.page()->addItem(up);
    up->setLine(0, 60, 0, 10);
    // The same vertical line drawn upwards: the box is equal, so only the flip state keeps the
    // direction, and the tracker has to agree with the item.
    QCOMPARE(up->flipState(), 1);
    QVERIFY(up->tracker().isFlipped());

    auto* flat = new CChartItemLineDraw;
    setup.page()->addItem(flat);
    flat->setLine(5, 5, 45, 5);
    QCOMPARE(float(flat->getRect().height()), 1e-13f);
    // Exactly 0 on a page becomes the tiny height too.
    flat->setRect(QRectF(5, 5, 40, 0));
    QCOMPARE(float(flat->getRect().height()), 1e-13f);
}

void TestChartItemKinds::lineMirrorsAfterFlip()
{
    SChartSetup setup;
    auto* line = new CChartItemLineDraw;
    setup.page()->addItem(line);
    line->setLine(10, 10, 30, 30);
    line->tracker().setBounds(setup.page()->pageRect());
    line->tracker().onHoverMove(QPointF(30, 30));
    line->tracker().onMousePress(Qt::LeftButton, QPointF(30, 30));
    // The end at 30, 30 passes the start at 10, 10 in x only, so the box becomes x 5 to 10, y 10
    // to 40 and the tracker flips.
    QVERIFY(line->tracker().onMouseMove(Qt::LeftButton, QPointF(5, 40)));
    // The test carries the tracker's geometry over to the item itself. This call must also take
    // over the flip, as the next check shows.
    line->setRect(QRectF(line->tracker().getPos(), line->tracker().getSize()));
    QCOMPARE(line->flipState(), 1);
    // The path joins the two handles again: bottom-left to top-right of the box.
    const QPainterPath path = line->mapToScene(line->path());
    // A single straight line has two elements, the start point and the end point. The path was
    // mapped to the scene first, so it can be compared with the item's rectangle.
    QCOMPARE(path.elementCount(), 2);
    const QRectF box = line->getRect();
    const QPointF a = path.elementAt(0);
    const QPointF b = path.elementAt(1);
    // Either end may come first in the path, so both orders are accepted.
    QVERIFY((qFuzzyCompare(a.x(), box.left()) && qFuzzyCompare(a.y(), box.bottom()) && qFuzzyCompare(b.x(), box.right())
             && qFuzzyCompare(b.y(), box.top()))
            || (qFuzzyCompare(b.x(), box.left()) && qFuzzyCompare(b.y(), box.bottom())
                && qFuzzyCompare(a.x(), box.right()) && qFuzzyCompare(a.y(), box.top())));
}

// The tiny replacement size belongs to lines; a text box on a page keeps a height of exactly 0.
void TestChartItemKinds::boxOfOtherKindKeepsZero()
{
    SChartSetup setup;
    auto* box = new CChartItemTextBox;
    setup.page()->addItem(box);
    box->setRect(QRectF(0, 0, 40, 0));
    QCOMPARE(box->getRect().height(), 0.0);
}

void TestChartItemKinds::pixmapFitsBox()
{
    CChartItemImageBox box;
    box.setRect(QRectF(0, 0, 100, 100));
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    box.setImage(image);
    QVERIFY(!box.isEmpty());
    // The smaller ratio wins so that the whole image fits: 100 / 400 = 0.25 against 100 / 100 = 1.
    QCOMPARE(box.scale(), 0.25);
    // The offset counts in unscaled image pixels. The image is drawn 25 high, which leaves 75;
    // half of that, cut to 37, is 148 x 0.25.
    QCOMPARE(box.offset(), QPointF(0, 148));
}

void TestChartItemKinds::imagePathFromResourceOrRecord()
{
    CChartItemImageBox box;
    box.setRect(QRectF(0, 0, 64, 64));
    box.setImagePath(QStringLiteral(":/images/cursor/cur_zoom.png"));
    QVERIFY(!box.isEmpty());
    box.setImagePath(QStringLiteral(":/images/cursor/none.png"));
    // A path that cannot be loaded clears the earlier picture, yet the path itself is kept and can
    // still be read back.
    QVERIFY(box.isEmpty());
    QCOMPARE(box.getImagePath(), QStringLiteral(":/images/cursor/none.png"));
}

// A chart's text from the server is markup: its pictures name local files,
// a named pipe among them, and none is read while the box lays out and paints.
void TestChartItemKinds::textBoxReadsNoLocalFile()
{
    QTemporaryDir folder;
    for (const ktest::SHostileName& row : ktest::hostileNames(folder.path())) {
        // A new setup for each row keeps the markup of one row out of the layout and painting of
        // the next.
        SChartSetup setup;
        auto* box = new CChartItemTextBox;
        setup.page()->addItem(box);
        QElapsedTimer clock;
        // The clock starts before the markup is set, so it covers parsing, layout and painting.
        // Opening a pipe that nobody writes to can block, so a read would show as lost time.
        clock.start();
        box->setHtml(row.name);
        QVERIFY2(box->document()->size().width() >= 0, row.tag); // laid out
        QImage picture(400, 300, QImage::Format_ARGB32);
        QPainter painter(&picture);
        setup.page()->render(&painter);
        painter.end();
        QVERIFY2(clock.elapsed() < 10000, row.tag);
        // The box must still hold its own document class after setHtml. The cast gives null for a
        // plain QTextDocument, which would try to load the pictures.
        QVERIFY2(qobject_cast<kalvora::CResourcelessTextDocument*>(box->document()), row.tag);
    }
}

// When the text reaches below the page, keys that would add to it are refused, while deleting and
// moving the cursor still work, so the user can get back inside.
void TestChartItemKinds::textBoxOverflow()
{
    SChartSetup setup;
    auto* box = new CKeyedTextBox;
    setup.page()->addItem(box);
    const QRectF page = setup.page()->pageRect();
    // The box begins 10 above the page's lower edge, so three lines of text run past it.
    box->setRect(QRectF(page.left() + 20, page.bottom() - 10, 200, 10));
    box->setPlainText(QStringLiteral("one\ntwo\nthree"));
    box->setTextInteractionFlags(Qt::TextEditorInteraction);
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::End);
    // textCursor returns a copy, so the moved cursor has to be set back on the box.
    box->setTextCursor(cursor);

    QVERIFY(!sendKey(box, Qt::Key_A, QStringLiteral("a")));
    QVERIFY(!sendKey(box, Qt::Key_Return, QStringLiteral("\r")));
    QVERIFY(sendKey(box, Qt::Key_Backspace));
    QVERIFY(sendKey(box, Qt::Key_Left) || true); // moves only the cursor
    // Backspace left "thre" as the last line and Left moved one step back, so the cursor stands
    // before the final "e". Delete then has a character to remove.
    QCOMPARE(box->textCursor().position(), box->toPlainText().size() - 1);
    cursor = box->textCursor();
    QVERIFY(sendKey(box, Qt::Key_Delete));
    sendKey(box, Qt::Key_Escape);
    QVERIFY(box->toPlainText().startsWith(QStringLiteral("one\ntwo\nth")));

    // Inside the page every key goes through.
    box->setRect(QRectF(page.left() + 20, page.top() + 20, 200, 10));
    QVERIFY(sendKey(box, Qt::Key_A, QStringLiteral("a")));
}

// For these label types the font shrinks in steps of 0.5 until the text fits the box width, but
// not below 4 points.
void TestChartItemKinds::fitTextToBox()
{
    SChartSetup setup;
    auto* label = new CChartItemLabel;
    setup.page()->addItem(label);
    label->setRect(QRectF(0, 0, 60, 30));
    label->setLabelType(33);
    label->setFontPointSize(12);
    label->setText(QStringLiteral("11 12 13 14 15"));
    const double size = label->getFontPointSize();
    QVERIFY(size < 12);
    QVERIFY(size >= 4);
    // Steps of 0.5 are exact in binary floating point, so the remainder can be compared with 0.
    QCOMPARE(std::fmod(12 - size, 0.5), 0.0);
    QFont font = label->font();
    font.setPointSizeF(size);
    QVERIFY(QFontMetricsF(font).horizontalAdvance(label->toPlainText()) <= 60);
    font.setPointSizeF(size + 0.5);
    // One step larger no longer fits, which proves that the shrinking stopped at the first size
    // that did.
    QVERIFY(QFontMetricsF(font).horizontalAdvance(label->toPlainText()) > 60);
    // The box takes the text height around its old middle.
    QCOMPARE(label->getRect().left(), 0.0);
    QCOMPARE(label->getRect().width(), 60.0);
    // The old box ran from 0 to 30, so its middle was 15. Half a unit is allowed for rounding of
    // the text height.
    QVERIFY(qAbs(label->getRect().center().y() - 15) < 0.5);

    auto* narrow = new CChartItemLabel;
    setup.page()->addItem(narrow);
    narrow->setRect(QRectF(0, 100, 5, 30));
    narrow->setLabelType(34);
    narrow->setText(QStringLiteral("11 12 13 14 15 16 17 18 21 22 23 24 25 26 27 28"));
    // Sixteen numbers cannot fit into a width of 5, so the size ends at the lower limit and the
    // text is left too wide.
    QCOMPARE(narrow->getFontPointSize(), 4.0);
}

void TestChartItemKinds::toothListLabel()
{
    SChartSetup setup;
    // The tooth code has to be set before the text, because the text is converted with the code in
    // force at that time.
    setup.settings.getSharingSettingData()->getEnvironment()->setToothCode(kalvora::eToothCodeUniversal);
    auto* label = new CChartItemLabel;
    setup.page()->addItem(label);
    label->setRect(QRectF(0, 0, 300, 30));
    label->setLabelType(33);
    label->setText(QStringLiteral("11 12 _x 21"));
    // In universal numbering 11, 12 and 21 are 8, 7 and 9. The entry "_x" is not a tooth and is
    // left out of the display, while rawText keeps the input unchanged.
    QCOMPARE(label->toPlainText(), QStringLiteral("8 7 9"));
    QCOMPARE(label->rawText(), QStringLiteral("11 12 _x 21"));

    setup.settings.getSharingSettingData()->getEnvironment()->setToothCode(kalvora::eToothCodeFDI);
    // The double space must not produce an empty entry: the shown list has single spaces.
    label->setText(QStringLiteral("11  12 _x 21"));
    QCOMPARE(label->toPlainText(), QStringLiteral("11 12 21"));
}

void TestChartItemKinds::labelKeepsTextWhenEmpty()
{
    SChartSetup setup;
    auto* label = new CChartItemLabel;
    setup.page()->addItem(label);
    // The text is set before the type, because choosing a type may fill in a text of its own. With
    // no value for the type, the text already there must survive.
    label->setText(QStringLiteral("Set by the maker"));
    label->setLabelType(28);
    QCOMPARE(label->toPlainText(), QStringLiteral("Set by the maker"));
    label->setLabelType(29); // no doctors
    QCOMPARE(label->toPlainText(), QStringLiteral("Set by the maker"));
    // This type does have a value here, so it replaces the earlier text.
    label->setLabelType(30);
    QCOMPARE(label->toPlainText(), QStringLiteral("1"));
    label->setLabelType(32);
    QCOMPARE(label->toPlainText(), QStringLiteral("1"));
}

void TestChartItemKinds::chartItemLookup()
{
    CChartItemTextBox box;
    QCOMPARE(chartItemFromGraphicsItem(&box), static_cast<CChartItem*>(&box));
    QGraphicsRectItem plain;
    QCOMPARE(chartItemFromGraphicsItem(&plain), nullptr);
    // Data under key 0 that does not come from a chart item must not be mistaken for one; the
    // lookup has to give null, as it does for an item without data and for a null pointer.
    plain.setData(0, QStringLiteral("text"));
    QCOMPARE(chartItemFromGraphicsItem(&plain), nullptr);
    QCOMPARE(chartItemFromGraphicsItem(nullptr), nullptr);
    QCOMPARE(box.type(), int(CChartItem::eTypeTextBox));
}

void TestChartItemKinds::bringToFront()
{
    SChartSetup setup;
    auto* lower = new CChartItemTextBox;
    auto* upper = new CChartItemTextBox;
    auto* alone = new CChartItemTextBox;
    for (auto* box : {lower, upper, alone}) {
        setup.page()->addItem(box);
        box->setSelectable(true);
    }
    // The first two boxes overlap between 20 and 50 on both axes; the third touches neither.
    lower->setRect(QRectF(0, 0, 50, 50));
    upper->setRect(QRectF(20, 20, 50, 50));
    alone->setRect(QRectF(300, 300, 10, 10));
    lower->setZValue(-3);
    upper->setZValue(2);
    lower->setSelected(true);
    lower->bringToFront();
    // The new value is 0.1 above the highest overlapping item: 2 + 0.1 = 2.1. The item's own old
    // value of -3 plays no part.
    QCOMPARE(lower->zValue(), 2.1);

    setup.page()->clearSelection();
    alone->setZValue(5);
    alone->setSelected(true);
    alone->bringToFront();
    // With nothing overlapping, the value goes back to 0 instead of staying at 5.
    QCOMPARE(alone->zValue(), 0.0);
}

// Setting a colour or the border width resets the matching opacity to 1.0. Code that wants a
// translucent border or fill must therefore set the opacity last.
void TestChartItemKinds::opacityBackToOpaque()
{
    CChartItemTextBox box;
    box.setBorderOpacity(0.5);
    box.setBorderColor(Qt::red);
    QCOMPARE(box.getBorderOpacity(), 1.0);
    box.setFillOpacity(0.5);
    box.setFillColor(Qt::blue);
    QCOMPARE(box.getFillOpacity(), 1.0);
    box.setBorderOpacity(0.5);
    box.setBorderWidth(3);
    QCOMPARE(box.getBorderOpacity(), 1.0);
}

// The numbers are Qt alignment flags: 1, 2, 4 and 8 are left, right, horizontal centre and
// justify; 32, 64, 128 and 256 are top, bottom, vertical centre and baseline. Case is ignored. A
// word that names only one axis leaves the other at its default, left or top, while "center" sets
// both.
void TestChartItemKinds::alignmentTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::newRow("center") << QStringLiteral("center") << 4 << 128;
    QTest::newRow("Right") << QStringLiteral("Right") << 2 << 32;
    QTest::newRow("Justify") << QStringLiteral("JUSTIFY") << 8 << 32;
    QTest::newRow("Bottom") << QStringLiteral("Bottom") << 1 << 64;
    QTest::newRow("BASELINE") << QStringLiteral("BASELINE") << 1 << 256;
    QTest::newRow("Top") << QStringLiteral("Top") << 1 << 32;
    QTest::newRow("Left") << QStringLiteral("Left") << 1 << 32;
    // An empty text gives both defaults, left and top.
    QTest::newRow("empty") << QString() << 1 << 32;
}

void TestChartItemKinds::alignmentTexts()
{
    QFETCH(QString, text);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QCOMPARE(alignmentFromText(text), horizontal);
    QCOMPARE(verticalAlignmentFromText(text), vertical);
}

void TestChartItemKinds::digits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("12pt") << QStringLiteral("12pt") << 12;
    // Reading stops at the point: the result is 12, not 125.
    QTest::newRow("12.5mm") << QStringLiteral("12.5mm") << 12;
    // The sign is skipped, so the result is never negative here; a text without digits gives 0.
    QTest::newRow("-3") << QStringLiteral("-3") << 3;
    QTest::newRow("pt") << QStringLiteral("pt") << 0;
}

void TestChartItemKinds::digits()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(digitsOnly(text), value);
}

// The moc file is included after this line because the Q_OBJECT class is declared in a source
// file, not in a header.
KALVORA_TEST_MAIN(TestChartItemKinds)
#include "test_chartitemkinds.moc"
