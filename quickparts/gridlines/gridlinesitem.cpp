/*
 * Turns the fractional line positions of a model into drawn lines, and pointer input into changes
 * of that model. Hover stores the pointer as a fraction of the item and flags lines within snap
 * range; the press checks those flags, drags shift the flagged lines, and the release adds or
 * removes lines. These paths meet in updateGridLines(), which clears the shapes and adds them
 * again. Code that writes to the model under a QSignalBlocker has to call it explicitly, because
 * the model's own signal cannot.
 */
#include "gridlines/gridlinesitem.h"

#include "gridlines/gridlinesmodel.h"
#include "tracking/scalerotationtracker.h"

#include <QDebug>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace GridLines {

namespace {
// Unchanged when |a - b| * 100000 <= min(|a|, |b|); 0 against 0 counts as unchanged.
bool sameValue(float a, float b)
{
    // The tolerance is relative to the smaller magnitude: 6 against 6.00003 gives about 3 <= 6 and
    // is unchanged, while 0 against 0.5 gives 50000 <= 0 and counts as a change.
    return std::abs(a - b) * 100000.0f <= std::min(std::abs(a), std::abs(b));
}

} // namespace

GridLinesItem::GridLinesItem(QQuickItem* parent)
    : Shapes::ShapesRenderer(parent)
{
    m_tracker = new ScaleRotationTracker(this);
    connect(this, &QQuickItem::widthChanged, this, &GridLinesItem::onSizeChanged);
    connect(this, &QQuickItem::heightChanged, this, &GridLinesItem::onSizeChanged);
    connect(this, &GridLinesItem::fovChanged, this, &GridLinesItem::onFovChanged);
    // Color and width are handed to addLine() when a line is added, so a new value shows only
    // after the shapes are rebuilt.
    const auto rebuild = [this] {
        updateGridLines(true);
        update();
    };
    connect(this, &GridLinesItem::lineColorChanged, this, rebuild);
    connect(this, &GridLinesItem::lineWidthChanged, this, rebuild);
    connect(this, &GridLinesItem::gridSizeChanged, this, rebuild);
    // Matches the initial InteractionNone; setInteractionMode() turns hover on for the other
    // modes.
    setAcceptHoverEvents(false);
    setAcceptedMouseButtons(Qt::LeftButton);
    // The inverse, so an item made with a zoomed parent starts right as well.
    setPixelScale(1.0f / m_tracker->globalScale());
    connect(m_tracker, &ScaleRotationTracker::globalScaleChanged, this, &GridLinesItem::onGlobalScaleChanged);
    connect(this, &QQuickItem::enabledChanged, this, &GridLinesItem::onEnabledChanged);
}

GridLinesItem::~GridLinesItem()
{
    // The tracker reports its new parent chain while the base item lets go of
    // its children; this part of the item is gone by then.
    delete m_tracker;
    // The model is not owned here, so the pointer is dropped and the object left alone.
    m_model = nullptr;
}

// The limit is tested when the mouse adds a line; lowering it below the current count leaves
// existing lines in place.
void GridLinesItem::setMaxNumLinesPerDirection(int value)
{
    if (value == m_maxNumLinesPerDirection)
        return;
    m_maxNumLinesPerDirection = value;
    emit maxNumLinesPerDirectionChanged(value);
}

void GridLinesItem::setLineColor(const QColor& value)
{
    if (value == m_lineColor)
        return;
    m_lineColor = value;
    emit lineColorChanged(value);
}

void GridLinesItem::setLineColorHighlight(const QColor& value)
{
    if (value == m_lineColorHighlight)
        return;
    m_lineColorHighlight = value;
    emit lineColorHighlightChanged(value);
}

void GridLinesItem::setLineWidth(float value)
{
    if (sameValue(m_lineWidth, value))
        return;
    m_lineWidth = value;
    emit lineWidthChanged(value);
}

void GridLinesItem::setLineDash(float value)
{
    if (sameValue(m_lineDash, value))
        return;
    m_lineDash = value;
    emit lineDashChanged(value);
}

void GridLinesItem::setSnapRange(int value)
{
    if (value == m_snapRange)
        return;
    m_snapRange = value;
    emit snapRangeChanged(value);
}

void GridLinesItem::setGridLinesModel(GridLinesModel* model)
{
    if (model == m_model)
        return;
    // The lambda below has this item as its context, so this call removes it too. Otherwise the
    // old model would go on triggering rebuilds.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &GridLinesModel::positionsChanged, this, [this] { updateGridLines(true); });
    emit gridLinesModelChanged(model);
    updateGridLines(true);
}

void GridLinesItem::setInteractionMode(GridLinesInteractionMode mode)
{
    if (mode == m_interactionMode)
        return;
    m_interactionMode = mode;
    setAcceptHoverEvents(mode != InteractionNone);
    emit interactionModeChanged(mode);
}

void GridLinesItem::setFov(float value)
{
    if (sameValue(m_fov, value))
        return;
    // Saved before the emit, because onFovChanged() runs inside it and needs both values for its
    // ratio.
    m_previousFov = m_fov;
    m_fov = value;
    emit fovChanged(value);
}

void GridLinesItem::setGridSize(int value)
{
    if (value == m_gridSize)
        return;
    m_gridSize = value;
    emit gridSizeChanged(value);
}

void GridLinesItem::setCenterLineVisible(bool value)
{
    if (value == m_centerLineVisible)
        return;
    m_centerLineVisible = value;
    emit cenerLineVisibleChanged(value);
}

bool GridLinesItem::hasHighlightedLines() const
{
    return m_horizontalHighlights.contains(true) || m_verticalHighlights.contains(true);
}

void GridLinesItem::updateGridLines(bool updateHighlights)
{
    if (!m_model)
        return;
    const QVector<float> horizontal = m_model->horizontalPositions();
    const QVector<float> vertical = m_model->verticalPositions();
    if (updateHighlights) {
        // In the other modes the flags are all false, so existing lines are not highlighted while
        // a new one is being placed.
        const bool snapping = m_interactionMode == InteractionMove || m_interactionMode == InteractionRemove;
        const auto flags = [&](const QVector<float>& positions, float last, qreal extent) {
            QVector<bool> out;
            out.reserve(positions.size());
            for (float p : positions) {
                const float distance = float(std::abs(double(p) - double(last)));
                // Multiplying by the extent turns fractions into pixels. With a range of 2 and a
                // height of 500, a line at 0.5 snaps to a pointer at 0.503 (1.5 away) but not at
                // 0.505 (2.5 away).
                out.append(snapping && float(m_snapRange) >= extent * distance);
            }
            return out;
        };
        m_horizontalHighlights = flags(horizontal, m_lastPointerY, height());
        m_verticalHighlights = flags(vertical, m_lastPointerX, width());
    }
    clear();
    if (m_centerLineVisible)
        drawCenterLines();
    // Preview of the line to be added. It is not in the model until the button is released.
    if (m_interactionMode == InteractionAddHorizontal)
        drawHorizontalLine(m_lastPointerY, true);
    else if (m_interactionMode == InteractionAddVertical)
        drawVerticalLine(m_lastPointerX, true);
    // value() with a default tolerates flag lists shorter than the positions, which can occur when
    // old flags are kept.
    for (int i = 0; i < horizontal.size(); ++i)
        drawHorizontalLine(horizontal.at(i), m_horizontalHighlights.value(i, false));
    for (int i = 0; i < vertical.size(); ++i)
        drawVerticalLine(vertical.at(i), m_verticalHighlights.value(i, false));
}

// y is a fraction of the height: 0.25 in an item 400 high draws at 100.
void GridLinesItem::drawHorizontalLine(float y, bool highlighted)
{
    const float w = float(width());
    const float h = float(height());
    addLine({highlighted ? m_lineColorHighlight : m_lineColor, QVector2D(0, y * h), QVector2D(w, y * h), 1, m_lineWidth,
             m_lineDash, m_lineDash * 0.5f});
}

void GridLinesItem::drawVerticalLine(float x, bool highlighted)
{
    const float w = float(width());
    const float h = float(height());
    addLine({highlighted ? m_lineColorHighlight : m_lineColor, QVector2D(x * w, 0), QVector2D(x * w, h), 1, m_lineWidth,
             m_lineDash, m_lineDash * 0.5f});
}

void GridLinesItem::drawCenterLines()
{
    const float w = float(width());
    const float h = float(height());
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    // pixelScale() cancels the zoom: at a zoom of 2 it is 0.5, so g is 20 and e is 5 in item
    // units, which still cover 40 and 10 on screen.
    const float p = pixelScale();
    const float g = 80.0f * p * 0.5f;
    const float e = 10.0f * p;
    const auto arm = [&](QVector2D a, QVector2D b) {
        addLine({m_lineColor, a, b, 1, m_lineWidth, m_lineDash, m_lineDash * 0.5f});
    };
    // For 1000 by 600 at pixel scale 1, the vertical arms run 0 to 250 and 350 to 600, the
    // horizontal ones 0 to 450 and 550 to 1000. That leaves a gap of 10 around the cross added
    // below.
    arm(QVector2D(cx, 0), QVector2D(cx, cy - g - e));
    arm(QVector2D(cx, cy + g + e), QVector2D(cx, h));
    arm(QVector2D(0, cy), QVector2D(cx - g - e, cy));
    arm(QVector2D(cx + g + e, cy), QVector2D(w, cy));
    addLine({QColor(Qt::white), QVector2D(cx - g, cy), QVector2D(cx + g, cy), 100, 1.0f, 0.0f, 0.0f});
    addLine({QColor(Qt::white), QVector2D(cx, cy - g), QVector2D(cx, cy + g), 100, 1.0f, 0.0f, 0.0f});
}

void GridLinesItem::clearGridLines()
{
    if (!m_model)
        return;
    // Each setter emits positionsChanged and would cause its own rebuild, the first with the
    // vertical lines still present. The blocker silences the model for other listeners as well.
    const QSignalBlocker block(m_model);
    m_model->setHorizontalPositions({});
    m_model->setVerticalPositions({});
    m_horizontalHighlights.clear();
    m_verticalHighlights.clear();
    updateGridLines(true);
}

// Scales about the centre, so 0.5 stays put and factor 2 takes 0.6 to 0.7. Results are not
// clamped: a line may leave the range 0 to 1 and return with a later, smaller factor.
QVector<float> GridLinesItem::scaledPositions(const QVector<float>& positions, float factor)
{
    QVector<float> out;
    out.reserve(positions.size());
    for (float p : positions)
        out.append((p - 0.5f) * factor + 0.5f);
    return out;
}

void GridLinesItem::hoverMoveEvent(QHoverEvent* event)
{
    m_lastPointerX = float(event->pos().x() / width());
    m_lastPointerY = float(event->pos().y() / height());
    updateGridLines(true);
}

void GridLinesItem::mousePressEvent(QMouseEvent* event)
{
    const bool adding = m_interactionMode == InteractionAddHorizontal || m_interactionMode == InteractionAddVertical;
    const bool editing = (m_interactionMode == InteractionMove || m_interactionMode == InteractionRemove) &&
                         hasHighlightedLines();
    // Qt sends the following moves and the release to the item that accepted the press; ignoring
    // it passes the click on to items below.
    if (m_model && (adding || editing))
        event->accept();
    else
        event->ignore();
}

// Shifts flagged lines by the pointer's step since the last event, so a line keeps its offset from
// the pointer: one at 0.30 held at 0.31 goes to 0.35 when the pointer reaches 0.36.
void GridLinesItem::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_model)
        return;
    const QSignalBlocker block(m_model);
    QVector<float> horizontal = m_model->horizontalPositions();
    QVector<float> vertical = m_model->verticalPositions();
    const float x = float(event->pos().x() / width());
    const float y = float(event->pos().y() / height());
    if (m_interactionMode == InteractionMove) {
        // Flags and positions are paired by index; different lengths mean the flags describe an
        // older state of the model.
        if (m_horizontalHighlights.size() == horizontal.size()) {
            for (int i = 0; i < horizontal.size(); ++i)
                if (m_horizontalHighlights.at(i))
                    horizontal[i] += y - m_lastPointerY;
        }
        if (m_verticalHighlights.size() == vertical.size()) {
            for (int i = 0; i < vertical.size(); ++i)
                if (m_verticalHighlights.at(i))
                    vertical[i] += x - m_lastPointerX;
        }
    }
    m_model->setHorizontalPositions(horizontal);
    m_model->setVerticalPositions(vertical);
    m_lastPointerX = x;
    m_lastPointerY = y;
    // Keeps the flags as they are: measuring again would also grab other lines that the pointer
    // passes during the drag.
    updateGridLines(false);
}

void GridLinesItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_model)
        return;
    const QSignalBlocker block(m_model);
    switch (m_interactionMode) {
    case InteractionAddHorizontal: {
        QVector<float> horizontal = m_model->horizontalPositions();
        if (horizontal.size() < m_maxNumLinesPerDirection) {
            horizontal.append(m_lastPointerY);
            m_model->setHorizontalPositions(horizontal);
        } else {
            qWarning() << "Maximum number of horizontal grid lines reached:" << m_maxNumLinesPerDirection;
        }
        break;
    }
    case InteractionAddVertical: {
        QVector<float> vertical = m_model->verticalPositions();
        if (vertical.size() < m_maxNumLinesPerDirection) {
            vertical.append(m_lastPointerX);
            m_model->setVerticalPositions(vertical);
        } else {
            qWarning() << "Maximum number of vertical grid lines reached:" << m_maxNumLinesPerDirection;
        }
        break;
    }
    case InteractionRemove: {
        QVector<float> horizontal = m_model->horizontalPositions();
        QVector<float> vertical = m_model->verticalPositions();
        if (m_horizontalHighlights.size() == horizontal.size()) {
            // Runs backwards so that a removal shifts only entries already visited. Removing the
            // flag too keeps both lists aligned.
            for (int i = horizontal.size() - 1; i >= 0; --i) {
                if (m_horizontalHighlights.at(i)) {
                    horizontal.remove(i);
                    m_horizontalHighlights.remove(i);
                }
            }
        }
        if (m_verticalHighlights.size() == vertical.size()) {
            for (int i = vertical.size() - 1; i >= 0; --i) {
                if (m_verticalHighlights.at(i)) {
                    vertical.remove(i);
                    m_verticalHighlights.remove(i);
                }
            }
        }
        m_model->setHorizontalPositions(horizontal);
        m_model->setVerticalPositions(vertical);
        break;
    }
    case InteractionNone:
    case InteractionMove:
        event->ignore();
        break;
    }
    updateGridLines(true);
}

void GridLinesItem::onSizeChanged()
{
    if (!m_model)
        return;
    const int w = int(width());
    const int h = int(height());
    const QVector<float> vertical = m_model->verticalPositions();
    if (!vertical.isEmpty() && m_lastWidth > 0 && m_lastHeight > 0 && width() > 0 && height() > 0) {
        // Keeps vertical lines at a constant distance from the centre relative to the height. From
        // 1000x500 to 2000x500 the factor is 2 / 4 = 0.5, so 0.75 becomes 0.625, 250 pixels from
        // the centre both times. Width and height signal separately; if both double, the factors
        // 0.5 and 2 cancel out.
        const float factor = (float(m_lastWidth) / float(m_lastHeight)) / (float(width()) / float(height()));
        m_model->setVerticalPositions(scaledPositions(vertical, factor));
    }
    m_lastWidth = w;
    m_lastHeight = h;
    updateGridLines(true);
}

void GridLinesItem::onFovChanged()
{
    if (!m_model)
        return;
    if (m_fov > 0 && m_previousFov > 0) {
        // A smaller fov spreads lines away from the centre: 60 to 30 gives factor 2. The initial 0
        // has no usable ratio and is skipped above.
        const float factor = m_previousFov / m_fov;
        const QSignalBlocker block(m_model);
        m_model->setHorizontalPositions(scaledPositions(m_model->horizontalPositions(), factor));
        m_model->setVerticalPositions(scaledPositions(m_model->verticalPositions(), factor));
    }
    updateGridLines(true);
}

void GridLinesItem::onGlobalScaleChanged(float scale)
{
    setPixelScale(1.0f / scale);
    // Needed because drawCenterLines() computes its coordinates from the pixel scale.
    updateGridLines(true);
}

void GridLinesItem::onEnabledChanged()
{
    // Runs on enabling and disabling alike. At -1 the pointer is at least a full height or width
    // away from lines inside the item, so the old position no longer highlights them.
    m_lastPointerX = -1.0f;
    m_lastPointerY = -1.0f;
    updateGridLines(true);
}

} // namespace GridLines
