/*
 * Extends the grid item with cursor feedback and with grabbing an existing line while in an add
 * mode. Each hover runs hitTest() and picks a mouse mode, which sets the cursor and, during a
 * drag, decides which direction may move. Pressing on a line in an add mode remembers that mode in
 * m_pendingAddMode and switches to InteractionMove; the release switches back. The interaction
 * mode and the mouse mode are separate states, and setInteractionMode() resets the second, so a
 * drag direction has to be set after it.
 */
#include "gridlines/reflineitem.h"

#include "cursor/overridecursor.h"
#include "gridlines/gridlinesmodel.h"

#include <QDebug>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <cmath>

namespace GridLines {

namespace {

bool near(const QVector<float>& positions, float pointer, qreal extent, int range)
{
    // The same distance test as the highlight flags, but independent of the interaction mode, so
    // lines are also found in the add modes. An empty list gives false.
    for (float p : positions)
        if (float(range) >= extent * float(std::abs(double(p) - double(pointer))))
            return true;
    return false;
}

bool isAdd(GridLinesItem::GridLinesInteractionMode mode)
{
    return mode == GridLinesItem::InteractionAddHorizontal || mode == GridLinesItem::InteractionAddVertical;
}
} // namespace

RefLineItem::RefLineItem(QQuickItem* parent)
    : GridLinesItem(parent)
{
    // Plain and highlighted lines are both white and differ in opacity. The rebuild this triggers
    // returns early, as no model is set yet.
    setLineColor(QColor(255, 255, 255, 128));
    setLineColorHighlight(QColor(255, 255, 255, 255));
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    m_cursor = new OverrideCursor(this);
    connect(this, &QQuickItem::visibleChanged, this, &RefLineItem::onVisibleChanged);
}

RefLineItem::~RefLineItem()
{
    // Keeps onVisibleChanged() from running while the base classes are torn down, when the fields
    // it uses are already gone.
    disconnect(this, &QQuickItem::visibleChanged, this, &RefLineItem::onVisibleChanged);
}

void RefLineItem::setstippleLengthRatio(float value)
{
    if (qFuzzyCompare(m_stippleLengthRatio, value))
        return;
    m_stippleLengthRatio = value;
    emit stippleLengthRatioChanged(value);
}

// Returns 0 for a horizontal line under the pointer, 1 for a vertical one, 2 where both are in
// range, and 3 for none. A disabled item or one without a model also gives 3.
int RefLineItem::hitTest() const
{
    if (!isEnabled() || !gridLinesModel())
        return 3;
    const bool horizontal =
        near(gridLinesModel()->horizontalPositions(), m_lastPointerY, height(), snapRange());
    const bool vertical = near(gridLinesModel()->verticalPositions(), m_lastPointerX, width(), snapRange());
    if (horizontal && vertical)
        return 2;
    if (horizontal)
        return 0;
    if (vertical)
        return 1;
    return 3;
}

// Replaces the base rebuild instead of extending it: the flags follow the same rule, but centre
// lines are not drawn.
void RefLineItem::updateGridLines(bool updateHighlights)
{
    GridLinesModel* model = gridLinesModel();
    if (!model)
        return;
    const QVector<float> horizontal = model->horizontalPositions();
    const QVector<float> vertical = model->verticalPositions();
    if (updateHighlights) {
        const bool snapping = interactionMode() == InteractionMove || interactionMode() == InteractionRemove;
        const auto flags = [&](const QVector<float>& positions, float last, qreal extent) {
            QVector<bool> out;
            for (float p : positions)
                out.append(snapping && float(snapRange()) >= extent * float(std::abs(double(p) - double(last))));
            return out;
        };
        m_horizontalHighlights = flags(horizontal, m_lastPointerY, height());
        m_verticalHighlights = flags(vertical, m_lastPointerX, width());
    }
    clear();
    if (interactionMode() == InteractionAddHorizontal)
        drawHorizontalLine(m_lastPointerY, true);
    else if (interactionMode() == InteractionAddVertical)
        drawVerticalLine(m_lastPointerX, true);
    for (int i = 0; i < horizontal.size(); ++i)
        drawHorizontalLine(horizontal.at(i), m_horizontalHighlights.value(i, false));
    for (int i = 0; i < vertical.size(); ++i)
        drawVerticalLine(vertical.at(i), m_verticalHighlights.value(i, false));
}

void RefLineItem::drawHorizontalLine(float y, bool highlighted)
{
    const float w = float(width());
    const float h = float(height());
    // The last value depends on the highlight: with a dash of 6 and a ratio of 0.25 it is 3 for a
    // highlighted line and 1.5 otherwise.
    addLine({highlighted ? lineColorHighlight() : lineColor(), QVector2D(0, y * h), QVector2D(w, y * h), 1, lineWidth(),
             lineDash(), lineDash() * (highlighted ? 0.5f : m_stippleLengthRatio)});
}

void RefLineItem::drawVerticalLine(float x, bool highlighted)
{
    const float w = float(width());
    const float h = float(height());
    addLine({highlighted ? lineColorHighlight() : lineColor(), QVector2D(x * w, 0), QVector2D(x * w, h), 1, lineWidth(),
             lineDash(), lineDash() * (highlighted ? 0.5f : m_stippleLengthRatio)});
}

void RefLineItem::clearGridLines()
{
    GridLinesModel* model = gridLinesModel();
    if (!model)
        return;
    const QSignalBlocker block(model);
    model->setHorizontalPositions({});
    model->setVerticalPositions({});
    m_horizontalHighlights.clear();
    m_verticalHighlights.clear();
    updateGridLines(true);
    // Clearing also ends the current mode, so the next click does not add a line. The blocker
    // covers the model alone; lineCountChanged comes from this item and still goes out.
    setInteractionMode(InteractionNone);
    emit lineCountChanged(0);
}

void RefLineItem::setMouseMode(GridLinesMouseMode mode)
{
    if (mode == m_mouseMode)
        return;
    // A disabled item may still return to MouseNormal, so its special cursor can be taken back.
    if (!isEnabled() && mode != MouseNormal)
        return;
    m_mouseMode = mode;
    m_cursor->restoreOverrideCursor();
    // Indexed by the numeric value of the mode, so the order must match GridLinesMouseMode and a
    // new mode needs an entry here.
    static const OverrideCursor::CursorShape shapes[] = {OverrideCursor::ArrowCursor, OverrideCursor::AddLineCursor,
                                                         OverrideCursor::MoveLineHoriCursor,
                                                         OverrideCursor::MoveLineVertiCussor, OverrideCursor::EraserCursor};
    m_cursor->setOverrideCursor(shapes[mode]);
}

void RefLineItem::setInteractionMode(GridLinesInteractionMode mode)
{
    if (mode == interactionMode())
        return;
    // Going from the remembered add mode to InteractionMove keeps the memory, since the current
    // mode still equals it. Leaving InteractionMove clears it. The release passes m_pendingAddMode
    // as the argument, which is safe to clear here because mode is a copy.
    if (interactionMode() != m_pendingAddMode && isAdd(GridLinesInteractionMode(m_pendingAddMode)))
        m_pendingAddMode = 0;
    GridLinesItem::setInteractionMode(mode);
    setMouseMode(isAdd(mode) ? MouseAdd : (mode == InteractionRemove ? MouseRemove : MouseNormal));
}

void RefLineItem::hoverMoveEvent(QHoverEvent* event)
{
    m_lastPointerX = float(event->pos().x() / width());
    m_lastPointerY = float(event->pos().y() / height());
    const int hit = hitTest();
    const GridLinesInteractionMode mode = interactionMode();
    // Add modes are included because a press on a line there grabs it instead of adding another.
    const bool catching = isAdd(mode) || mode == InteractionMove;
    if (hit == 0 && catching)
        setMouseMode(MouseMoveHorizontal);
    else if (hit == 1 && catching)
        setMouseMode(MouseMoveVertical);
    else if (hit == 2)
        setMouseMode(MouseNormal);
    else if (hit == 3)
        setMouseMode(isAdd(mode) ? MouseAdd : (mode == InteractionRemove ? MouseRemove : MouseNormal));
    updateGridLines(true);
}

void RefLineItem::mousePressEvent(QMouseEvent* event)
{
    if (!gridLinesModel()) {
        event->ignore();
        return;
    }
    const GridLinesInteractionMode mode = interactionMode();
    const bool editing = (mode == InteractionMove || mode == InteractionRemove) && hasHighlightedLines();
    if (isAdd(mode) || editing)
        event->accept();
    else
        event->ignore();
    const int hit = hitTest();
    // Borrows InteractionMove for one drag. setInteractionMode() sets MouseNormal, so the
    // direction must follow it, or mouseMoveEvent() would move nothing.
    if ((hit == 0 || hit == 1) && isAdd(mode)) {
        m_pendingAddMode = mode;
        setInteractionMode(InteractionMove);
        setMouseMode(hit == 0 ? MouseMoveHorizontal : MouseMoveVertical);
    } else if (hit == 2) {
        setMouseMode(MouseNormal);
        event->ignore();
    }
    // Flags are all false in the add modes. After the switch to InteractionMove this refresh marks
    // the grabbed line, which the drag depends on.
    updateGridLines(true);
}

void RefLineItem::mouseMoveEvent(QMouseEvent* event)
{
    GridLinesModel* model = gridLinesModel();
    if (!model)
        return;
    const QSignalBlocker block(model);
    QVector<float> horizontal = model->horizontalPositions();
    QVector<float> vertical = model->verticalPositions();
    const float x = float(event->pos().x() / width());
    const float y = float(event->pos().y() / height());
    // hitTest() still sees the previous pointer position, which is updated further down. The mouse
    // mode then limits the shift to one direction.
    if (interactionMode() == InteractionMove && hitTest() != 2) {
        if (m_horizontalHighlights.size() == horizontal.size() && m_mouseMode == MouseMoveHorizontal) {
            for (int i = 0; i < horizontal.size(); ++i)
                if (m_horizontalHighlights.at(i))
                    horizontal[i] += y - m_lastPointerY;
        }
        if (m_verticalHighlights.size() == vertical.size() && m_mouseMode == MouseMoveVertical) {
            for (int i = 0; i < vertical.size(); ++i)
                if (m_verticalHighlights.at(i))
                    vertical[i] += x - m_lastPointerX;
        }
    }
    model->setHorizontalPositions(horizontal);
    model->setVerticalPositions(vertical);
    m_lastPointerX = x;
    m_lastPointerY = y;
    updateGridLines(false);
}

void RefLineItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    GridLinesModel* model = gridLinesModel();
    if (!model)
        return;
    const QSignalBlocker block(model);
    bool edited = false;
    // The mode is read once, so returning to an add mode in the InteractionMove case does not add
    // a line as well.
    switch (interactionMode()) {
    case InteractionAddHorizontal: {
        QVector<float> horizontal = model->horizontalPositions();
        if (horizontal.size() < maxNumLinesPerDirection()) {
            horizontal.append(m_lastPointerY);
            model->setHorizontalPositions(horizontal);
            edited = true;
        } else {
            qWarning() << "Maximum number of horizontal grid lines reached:" << maxNumLinesPerDirection();
        }
        break;
    }
    case InteractionAddVertical: {
        QVector<float> vertical = model->verticalPositions();
        if (vertical.size() < maxNumLinesPerDirection()) {
            vertical.append(m_lastPointerX);
            model->setVerticalPositions(vertical);
            edited = true;
        } else {
            qWarning() << "Maximum number of vertical grid lines reached:" << maxNumLinesPerDirection();
        }
        break;
    }
    case InteractionMove:
        if (isAdd(GridLinesInteractionMode(m_pendingAddMode)))
            setInteractionMode(GridLinesInteractionMode(m_pendingAddMode));
        break;
    case InteractionRemove: {
        QVector<float> horizontal = model->horizontalPositions();
        QVector<float> vertical = model->verticalPositions();
        // Both lists shrink together, so the size check holds throughout the loop if it held at
        // the start.
        for (int i = horizontal.size() - 1; i >= 0 && m_horizontalHighlights.size() == horizontal.size(); --i) {
            if (m_horizontalHighlights.at(i)) {
                horizontal.remove(i);
                m_horizontalHighlights.remove(i);
                edited = true;
            }
        }
        for (int i = vertical.size() - 1; i >= 0 && m_verticalHighlights.size() == vertical.size(); --i) {
            if (m_verticalHighlights.at(i)) {
                vertical.remove(i);
                m_verticalHighlights.remove(i);
                edited = true;
            }
        }
        model->setHorizontalPositions(horizontal);
        model->setVerticalPositions(vertical);
        break;
    }
    case InteractionNone:
        event->ignore();
        break;
    }
    // Sent after an add or a removal; moving lines leaves the count alone. A refused add reports
    // nothing.
    if (edited)
        emit lineCountChanged(model->lineCount());
    updateGridLines(true);
}

void RefLineItem::onVisibleChanged()
{
    if (isVisible())
        return;
    setInteractionMode(InteractionNone);
    // Not redundant: setInteractionMode() returns early if the mode was already InteractionNone
    // and then leaves the mouse mode untouched.
    setMouseMode(MouseNormal);
    m_lastPointerX = -1.0f;
    m_lastPointerY = -1.0f;
    updateGridLines(true);
}

} // namespace GridLines
