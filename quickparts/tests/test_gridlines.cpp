// The grid item and its models: positions, snapping, adding beyond the limit,
// the resize and field-of-view rescales, and dashes drawn on screen.
#include "gridlines/gridlinesitem.h"
#include "gridlines/gridlinesmodel.h"
#include "gridlines/reflineitem.h"
#include "ctestenvironment.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using GridLines::GridLinesItem;

namespace {

// Delivers pointer events the way the window would.
template <class Base>
class CDriven : public Base
{
public:
    using Base::Base;
    // The handlers are protected in QQuickItem, so the events are passed in from a derived class,
    // and the item needs no window. The this-> is required because the base is a template
    // parameter.
    void hover(QPointF pos)
    {
        QHoverEvent event(QEvent::HoverMove, pos, pos);
        this->hoverMoveEvent(&event);
    }
    // The event starts out accepted, so a false result means that the handler itself ignored the
    // press and would have left it to items below.
    bool press(QPointF pos)
    {
        QMouseEvent event(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(true);
        this->mousePressEvent(&event);
        return event.isAccepted();
    }
    // A move has no button of its own; the left button is reported as held, which makes it a drag.
    void move(QPointF pos)
    {
        QMouseEvent event(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        this->mouseMoveEvent(&event);
    }
    // No button is held any more once the event arrives. The parameter lets a test release a
    // button other than the left one.
    void release(QPointF pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, Qt::NoModifier);
        this->mouseReleaseEvent(&event);
    }
    // Hovering comes first because the hover sets the highlight or preview that press and release
    // then work on.
    void click(QPointF pos)
    {
        hover(pos);
        press(pos);
        release(pos);
    }
    // Colour of the drawn line that lies on y (horizontal) or x (vertical), invalid when none.
    QColor lineAt(float value, bool horizontal) const
    {
        // Value is in item pixels, not a relative position: a line at 0.5 in an item 500 high is
        // found at 250. The tolerance of 0.01 covers the float product, and the first matching
        // line wins.
        for (const Shapes::Line& line : this->lines()) {
            const bool isHorizontal = qFuzzyCompare(line.p1.y(), line.p2.y());
            if (isHorizontal == horizontal && qAbs((horizontal ? line.p1.y() : line.p1.x()) - value) < 0.01f)
                return line.color;
        }
        return QColor();
    }
};

using CGrid = CDriven<GridLinesItem>;
using CRefLines = CDriven<GridLines::RefLineItem>;

// Takes doubles so that rows can write 0.6 without a suffix, and rounds them to float. QVector
// compares its elements with ==, so the models have to produce exactly these floats, in this
// order.
QVector<float> floats(std::initializer_list<double> values)
{
    QVector<float> out;
    for (double v : values)
        out.append(float(v));
    return out;
}

} // namespace

class TestGridLines : public QObject
{
    Q_OBJECT

private slots:
    void fixedWidthPositions_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QVector<float>>("horizontal");
        QTest::addColumn<QVector<float>>("vertical");
        // Lines start at the centre and go outwards in pairs, the larger position first. The step
        // is 100 / 1000 = 0.1, and the list ends at 0.9 and 0.1: the edges 1.0 and 0.0 get no
        // line.
        const QVector<float> nine = floats({0.5, 0.6, 0.4, 0.7, 0.3, 0.8, 0.2, 0.9, 0.1});
        QTest::newRow("defaults") << 100 << QSize(1000, 1000) << nine << nine;
        // Horizontal lines are spaced by the height: 300 / 600 = 0.5 would land on the edges, so
        // just the centre is left. Vertical ones use the width: 300 / 1000 = 0.3 gives 0.8 and
        // 0.2, and the next pair would be outside.
        QTest::newRow("side 300") << 300 << QSize(1000, 600) << floats({0.5}) << floats({0.5, 0.8, 0.2});
        // A side of 0 gives no usable step; the centre lines remain.
        QTest::newRow("side 0") << 0 << QSize(1000, 600) << floats({0.5}) << floats({0.5});
        // With a width of 0 the size counts as empty as a whole. The height of 600 alone would
        // have room for more horizontal lines, yet these too fall back to the centre.
        QTest::newRow("empty size") << 100 << QSize(0, 600) << floats({0.5}) << floats({0.5});
    }
    void fixedWidthPositions()
    {
        QFETCH(int, side);
        QFETCH(QSize, size);
        GridLines::FixedWidthGridLinesModel model;
        QSignalSpy changed(&model, &GridLines::GridLinesModel::positionsChanged);
        model.setSide(side);
        model.setSize(size);
        QFETCH(QVector<float>, horizontal);
        QFETCH(QVector<float>, vertical);
        QCOMPARE(model.horizontalPositions(), horizontal);
        QCOMPARE(model.verticalPositions(), vertical);
        model.setSize(size);  // unchanged: no signal
        // Setting a value the model already has must stay silent, and it starts with side 100 and
        // size 1000 by 1000. So "defaults" expects 0 signals, "side 300" 1 + 1 = 2, and "empty
        // size" 0 + 1 = 1.
        QCOMPARE(changed.count(), (side != 100 ? 1 : 0) + (size != QSize(1000, 1000) ? 1 : 0));
    }

    void fixedCountPositions()
    {
        GridLines::FixedCountGridLinesModel model;
        // The model starts with four subdivisions: n parts need n - 1 lines, here at 1/4, 2/4 and
        // 3/4.
        QCOMPARE(model.horizontalPositions(), floats({0.25, 0.5, 0.75}));
        QCOMPARE(model.verticalPositions(), floats({0.25, 0.5, 0.75}));
        // One part needs no dividing line, so both directions become empty.
        model.setSubdivisions(1);
        QCOMPARE(model.lineCount(), 0);
    }

    // The line is at 0.5 * 500 = 250. One pixel away on either side still snaps; three pixels away
    // doesn't.
    void highlightsWithinSnapRange_data()
    {
        QTest::addColumn<int>("pointerY");
        QTest::addColumn<bool>("highlighted");
        QTest::newRow("249") << 249 << true;
        QTest::newRow("250") << 250 << true;
        QTest::newRow("251") << 251 << true;
        QTest::newRow("253") << 253 << false;
    }
    void highlightsWithinSnapRange()
    {
        QFETCH(int, pointerY);
        QFETCH(bool, highlighted);
        // The model is declared before the grid, here and in the other tests, so the grid that
        // points to it is destroyed first.
        GridLines::GridLinesModel model;
        model.setHorizontalPositions(floats({0.5}));
        CGrid grid;
        grid.setSize(QSizeF(500, 500));
        grid.setGridLinesModel(&model);
        grid.setInteractionMode(GridLinesItem::InteractionMove);
        grid.hover(QPointF(10, pointerY));
        QCOMPARE(grid.lineAt(250, true), highlighted ? grid.lineColorHighlight() : grid.lineColor());
        // In move mode a press is taken only when it has a line to grab; otherwise it is left for
        // whatever is below.
        QCOMPARE(grid.press(QPointF(10, pointerY)), highlighted);
    }

    void eleventhLineIsRefused()
    {
        GridLines::GridLinesModel model;
        CGrid grid;
        grid.setSize(QSizeF(500, 500));
        grid.setGridLinesModel(&model);
        grid.setInteractionMode(GridLinesItem::InteractionAddHorizontal);
        // Clicks at 20, 60 and so on up to 380. The 40 pixels between them are far beyond the snap
        // range, so no click meets a line added earlier.
        for (int i = 0; i < 10; ++i) {
            grid.hover(QPointF(5, 20 + 40 * i));
            QVERIFY(grid.press(QPointF(5, 20 + 40 * i)));
            grid.release(QPointF(5, 20 + 40 * i));
        }
        QCOMPARE(model.horizontalPositions().size(), 10);
        grid.hover(QPointF(5, 490));
        // Registered right before the release, and no press is sent this time: adding, and so
        // refusing, happens on release.
        QTest::ignoreMessage(QtWarningMsg, "Maximum number of horizontal grid lines reached: 10");
        grid.release(QPointF(5, 490));
        QCOMPARE(model.horizontalPositions().size(), 10);
    }

    void removesHighlightedLines()
    {
        GridLines::GridLinesModel model;
        model.setVerticalPositions(floats({0.2, 0.5}));
        CGrid grid;
        grid.setSize(QSizeF(500, 500));
        grid.setGridLinesModel(&model);
        grid.setInteractionMode(GridLinesItem::InteractionRemove);
        // The line at 0.2 is at x = 100, one pixel from the pointer and so highlighted; the one at
        // 0.5 is at 250 and must survive.
        grid.hover(QPointF(101, 400));
        QVERIFY(grid.press(QPointF(101, 400)));
        grid.release(QPointF(101, 400));
        QCOMPARE(model.verticalPositions(), floats({0.5}));
    }

    void resizeRescalesVerticalLines()
    {
        GridLines::GridLinesModel model;
        CGrid grid;
        grid.setGridLinesModel(&model);
        // The first size is set before there are positions, so the step from 400 to 200 is the one
        // that acts on them.
        grid.setSize(QSizeF(400, 400));
        model.setVerticalPositions(floats({0.75}));
        model.setHorizontalPositions(floats({0.75}));
        // The line keeps its distance in pixels from the centre: (0.75 - 0.5) * 400 = 100, and 100
        // / 200 = 0.5 puts it at 0.5 + 0.5 = 1.0. The horizontal line stays where it is when just
        // the width changes.
        grid.setWidth(200);
        QCOMPARE(model.verticalPositions(), floats({1.0}));
        QCOMPARE(model.horizontalPositions(), floats({0.75}));
    }

    void fovRescalesAboutTheCentre()
    {
        GridLines::GridLinesModel model;
        model.setHorizontalPositions(floats({0.75}));
        model.setVerticalPositions(floats({0.25}));
        CGrid first;
        first.setGridLinesModel(&model);
        first.setFov(60);  // from 0: nothing
        QCOMPARE(model.horizontalPositions(), floats({0.75}));
        // Detaches the first grid, so that the model is rescaled by the second one alone.
        first.setGridLinesModel(nullptr);

        CGrid grid;
        // Set before the model is attached, so the change from 120 to 60 is the first one that can
        // affect the lines.
        grid.setFov(120);
        grid.setGridLinesModel(&model);
        grid.setFov(60);
        // A narrower view magnifies, so lines move away from the centre at 0.5: the one above it
        // goes from 0.75 to 1.0, the one below it from 0.25 to 0.0.
        QCOMPARE(model.horizontalPositions(), floats({1.0}));
        QCOMPARE(model.verticalPositions(), floats({0.0}));
    }

    void disablingDropsHighlightsAndPreview()
    {
        GridLines::GridLinesModel model;
        model.setHorizontalPositions(floats({0.5}));
        CGrid grid;
        grid.setSize(QSizeF(500, 500));
        grid.setGridLinesModel(&model);
        grid.setInteractionMode(GridLinesItem::InteractionAddVertical);
        grid.hover(QPointF(100, 250));
        // The model has no vertical line, so this is the preview that follows the pointer, drawn
        // in the highlight colour.
        QCOMPARE(grid.lineAt(100, false), grid.lineColorHighlight());
        grid.setEnabled(false);
        // An invalid colour means that no line is drawn there: the preview is gone altogether.
        QVERIFY(!grid.lineAt(100, false).isValid());

        grid.setEnabled(true);
        grid.setInteractionMode(GridLinesItem::InteractionMove);
        grid.hover(QPointF(100, 250));
        QCOMPARE(grid.lineAt(250, true), grid.lineColorHighlight());
        grid.setEnabled(false);
        // A line from the model, unlike the preview, stays on screen when the grid is disabled and
        // just loses its highlight.
        QCOMPARE(grid.lineAt(250, true), grid.lineColor());
    }

    // Dashes keep about 3.1 lit and 3 dark screen pixels when the view is zoomed.
    void dashesAtAnyZoom_data()
    {
        QTest::addColumn<qreal>("zoom");
        QTest::newRow("1") << 1.0;
        QTest::newRow("2") << 2.0;
        QTest::newRow("0.5") << 0.5;
    }
    void dashesAtAnyZoom()
    {
        QFETCH(qreal, zoom);
        GridLines::GridLinesModel model;
        QQuickWindow window;
        window.setColor(Qt::black);
        window.resize(200, 200);
        // The parent item carries the zoom, as a zoomed view would. Both items created with new
        // belong to the window's content item and are deleted with it.
        auto* zoomed = new QQuickItem(window.contentItem());
        zoomed->setSize(QSizeF(200, 200));
        // Scaling about the top left corner keeps (0, 0) in place, so item coordinates map to the
        // screen by a plain multiplication.
        zoomed->setTransformOrigin(QQuickItem::TopLeft);
        zoomed->setScale(zoom);
        model.setHorizontalPositions(floats({0.25}));
        auto* grid = new CGrid(zoomed);
        // Sized so that the grid covers 200 screen pixels at any zoom: at zoom 2 it is 100 units
        // wide, and its line at 0.25 is at 25 * 2 = 50 on screen.
        grid->setSize(QSizeF(200 / zoom, 200 / zoom));
        grid->setLineColor(Qt::white);
        grid->setLineWidth(2);
        grid->setGridLinesModel(&model);
        // Item units per screen pixel, the inverse of the zoom: 0.5 at zoom 2. The scale of the
        // parent has to be included.
        QCOMPARE(grid->pixelScale(), float(1 / zoom));
        window.show();
        // Nothing has been drawn to grab until the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = window.grabWindow().convertToFormat(QImage::Format_ARGB32);
        const int y = 50;  // 0.25 of 200 screen pixels
        int lit = 0;
        int runs = 0;
        bool previous = false;
        for (int x = 0; x < 180; ++x) {
            const bool on = qRed(image.pixel(x, y)) > 128;
            lit += on;
            // Adds 1 only where a lit pixel follows a dark one, that is, at the start of a dash.
            runs += on && !previous;
            previous = on;
        }
        // 180 pixels at a 6.1-pixel period: about 29.5 dashes of 3.1 pixels.
        QVERIFY2(runs >= 28 && runs <= 31, qPrintable(QString::number(runs)));
        // 29.5 dashes of 3.1 pixels are about 91 lit pixels; the range leaves room for blended
        // dash ends falling on either side of the threshold.
        QVERIFY2(lit >= 80 && lit <= 100, qPrintable(QString::number(lit)));
    }

    void refLinesStopAtTheLimit()
    {
        GridLines::GridLinesModel model;
        CRefLines lines;
        lines.setSize(QSizeF(500, 500));
        lines.setGridLinesModel(&model);
        QSignalSpy counts(&lines, &GridLines::RefLineItem::lineCountChanged);
        lines.setInteractionMode(GridLinesItem::InteractionAddHorizontal);
        for (int i = 0; i < 10; ++i)
            lines.click(QPointF(5, 20 + 40 * i));
        // One signal per added line, with the new total as its argument.
        QCOMPARE(counts.count(), 10);
        QCOMPARE(counts.last().first().toInt(), 10);
        QTest::ignoreMessage(QtWarningMsg, "Maximum number of horizontal grid lines reached: 10");
        lines.click(QPointF(5, 490));
        // The refused click changes no count and so emits nothing, and the tool stays in its
        // adding mode.
        QCOMPARE(counts.count(), 10);
        QCOMPARE(lines.interactionMode(), GridLinesItem::InteractionAddHorizontal);
    }

    void refLinePressedWhileAddingIsDragged()
    {
        GridLines::GridLinesModel model;
        model.setHorizontalPositions(floats({0.5}));
        CRefLines lines;
        lines.setSize(QSizeF(500, 500));
        lines.setGridLinesModel(&model);
        QSignalSpy counts(&lines, &GridLines::RefLineItem::lineCountChanged);
        lines.setInteractionMode(GridLinesItem::InteractionAddHorizontal);
        lines.hover(QPointF(100, 251));
        // The pointer is one pixel from the line at 250, so the press grabs that line instead of
        // starting a new one, and the mode changes to moving until the release.
        QVERIFY(lines.press(QPointF(100, 251)));
        QCOMPARE(lines.interactionMode(), GridLinesItem::InteractionMove);
        // The line moves by the pointer's distance, 301 - 251 = 50, to 300 / 500 = 0.6. Jumping to
        // the pointer would give 0.602.
        lines.move(QPointF(100, 301));
        lines.release(QPointF(100, 301));
        QCOMPARE(model.horizontalPositions().size(), 1);
        QCOMPARE(model.horizontalPositions().first(), 0.6f);
        // The release brings back the adding mode from before the drag. No line was added, so the
        // count signal stays silent.
        QCOMPARE(lines.interactionMode(), GridLinesItem::InteractionAddHorizontal);
        QCOMPARE(counts.count(), 0);
    }

    void refLinesCrossingAndRightButton()
    {
        GridLines::GridLinesModel model;
        model.setHorizontalPositions(floats({0.5}));
        model.setVerticalPositions(floats({0.5}));
        CRefLines lines;
        lines.setSize(QSizeF(500, 500));
        lines.setGridLinesModel(&model);
        lines.setInteractionMode(GridLinesItem::InteractionRemove);
        // The lines cross at (250, 250), within reach of both. The press is refused and neither is
        // removed, because it can't tell which one is meant.
        lines.hover(QPointF(250, 250));
        QVERIFY(!lines.press(QPointF(250, 250)));
        QCOMPARE(lines.mouseMode(), GridLines::RefLineItem::MouseNormal);
        QCOMPARE(model.lineCount(), 2);

        lines.setInteractionMode(GridLinesItem::InteractionAddVertical);
        lines.hover(QPointF(100, 100));
        // With a preview at the pointer, a left release would add a line here; the right button
        // must not.
        lines.release(QPointF(100, 100), Qt::RightButton);
        QCOMPARE(model.lineCount(), 2);

        lines.setInteractionMode(GridLinesItem::InteractionRemove);
        // One pixel from the horizontal line but 150 from the vertical one, so the choice is clear
        // and just the horizontal line goes.
        lines.click(QPointF(100, 251));
        QCOMPARE(model.horizontalPositions(), QVector<float>());
        QCOMPARE(model.verticalPositions(), floats({0.5}));
    }

    void hidingOrClearingRefLinesEndsTheTool()
    {
        GridLines::GridLinesModel model;
        model.setHorizontalPositions(floats({0.5}));
        CRefLines lines;
        lines.setSize(QSizeF(500, 500));
        lines.setGridLinesModel(&model);
        lines.setInteractionMode(GridLinesItem::InteractionMove);
        lines.hover(QPointF(100, 250));
        QVERIFY(lines.press(QPointF(100, 250)));
        lines.move(QPointF(100, 260));
        // Hidden in the middle of a drag, with no release to follow. The item has to end the drag
        // and the tool by itself, or it would come back still holding the line.
        lines.setVisible(false);
        QCOMPARE(lines.interactionMode(), GridLinesItem::InteractionNone);
        QCOMPARE(lines.mouseMode(), GridLines::RefLineItem::MouseNormal);
        // An override cursor is still set at this point, with the arrow's shape; the stack isn't
        // expected to be empty.
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);

        lines.setVisible(true);
        lines.setInteractionMode(GridLinesItem::InteractionAddVertical);
        // Created after the drag and the change of tool, so the single signal it counts comes from
        // clearing, with 0 as the new total.
        QSignalSpy counts(&lines, &GridLines::RefLineItem::lineCountChanged);
        lines.clearGridLines();
        QCOMPARE(counts.count(), 1);
        QCOMPARE(counts.first().first().toInt(), 0);
        QCOMPARE(model.lineCount(), 0);
        QCOMPARE(lines.interactionMode(), GridLinesItem::InteractionNone);
    }
};

KALVORA_TEST_MAIN(TestGridLines)
#include "test_gridlines.moc"
