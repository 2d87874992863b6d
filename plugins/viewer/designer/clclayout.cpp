/*
 * Implements a canvas tile that stands for one view of a layout and keeps its place as whole cells
 * of a 12 x 12 grid. The cell rectangle is the lasting value: a stored entry is rounded to cells,
 * cells give the scene box, and saving turns them back into fractions. Mouse events go to the
 * tracker, whose result becomes the new box and then the new cells.
 */
#include "clclayout.h"

#include "clayoutmodalitydialog.h"
#include "clcgrid.h"
#include "clcmanager.h"
#include "logsink.h"
#include "translation.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>
#include <QtMath>

namespace kalvora {

namespace {

int nearest(float value) { return int(std::round(value)); }

// Turns whole cells into a scene rectangle. On a grid at (-600, -360) sized 1200 x 720, cells (6,
// 3, 4, 2) give the box (0, -180, 400, 120).
QRectF cellsToScene(const QRect& cells, const QRectF& grid)
{
    return QRectF(grid.x() + grid.width() * cells.x() / 12, grid.y() + grid.height() * cells.y() / 12,
                  grid.width() * cells.width() / 12, grid.height() * cells.height() / 12);
}

} // namespace

CLCLayout::CLCLayout(QWidget* owner)
    : QGraphicsTextItem(nullptr)
    , CLCItemBox(this)
    , m_owner(owner)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

bool CLCLayout::isEmpty() const
{
    return document()->isEmpty();
}

// The bounds come from the tracker's handles, which reach past the box; with the bare box their
// outer halves would not be repainted reliably.
QRectF CLCLayout::boundingRect() const
{
    return mapRectFromScene(m_tracker.getHandlesRect());
}

QPainterPath CLCLayout::shape() const
{
    QPainterPath path = mapFromScene(m_tracker.getHandlesShape());
    path.addRect(QRectF(QPointF(0, 0), m_boxRect.size()));
    return path;
}

void CLCLayout::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QRectF r(QPointF(0, 0), m_boxRect.size());
    painter->save();
    const QString text = m_label.isEmpty() ? QStringLiteral("None") : m_label;
    QFont font = painter->font();
    font.setPixelSize(20);
    font.setWeight(75);
    painter->setFont(font);
    const QRectF textRect(r.left() + 8, r.top() + 4, r.width(), r.height());
    painter->setPen(Qt::black);
    for (const QPointF offset : {QPointF(-1, -1), QPointF(1, -1), QPointF(-1, 1), QPointF(1, 1)})
        painter->drawText(textRect.translated(offset), Qt::AlignCenter, text);
    painter->setPen(QColor(QStringLiteral("#CCCCCC")));
    painter->drawText(textRect, Qt::AlignCenter, text);

    setBrushAndPen(painter);
    QPen frame = painter->pen();
    if (isSelected()) {
        frame.setColor(QColor(QStringLiteral("#00b383")));
        frame.setWidth(1);
        painter->fillRect(r, QColor(0, 0, 0, 72));
    } else if (m_hovered) {
        frame.setColor(QColor(QStringLiteral("#66ccb1")));
        frame.setWidth(1);
    } else {
        frame.setColor(Qt::black);
        frame.setWidth(2);
    }
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r);
    if (isSelected()) {
        painter->setPen(QColor(QStringLiteral("#00b383")));
        painter->setBrush(QColor(QStringLiteral("#00b383")));
        m_tracker.paintHandles(painter, this);
    }
    painter->restore();
    QStyleOptionGraphicsItem plain(*option);
    // With the state cleared, the base class draws no selection or focus frame of its own over the
    // one above.
    plain.state = QStyle::State_None;
    QGraphicsTextItem::paint(painter, &plain, widget);
}

// Fractions of the grid become cells, and the box follows from them: left 0.75 and width 0.5 give
// 9 and 6, and the cut to the grid leaves a width of 3 cells. The entry is kept whole for its
// other fields.
void CLCLayout::setViewEntry(const SLayoutViewItem& entry, const QRectF& grid)
{
    m_entry = entry;
    m_cellRect = QRect(nearest(entry.getLeft() * 12), nearest(entry.getTop() * 12), nearest(entry.getWidth() * 12),
                       nearest(entry.getHeight() * 12));
    // A view read from a file that reaches outside the grid is kept on it.
    m_cellRect = m_cellRect.intersected(QRect(0, 0, 12, 12));
    setBoxRect(cellsToScene(m_cellRect, grid));
}

SLayoutViewItem CLCLayout::toViewEntry() const
{
    // Starts from the kept entry so that the id and modality survive; only the geometry is written
    // anew, such as 4 cells to 0.333333.
    SLayoutViewItem entry = m_entry;
    entry.setLeft(float(m_cellRect.x()) / 12.0f);
    entry.setTop(float(m_cellRect.y()) / 12.0f);
    entry.setWidth(float(m_cellRect.width()) / 12.0f);
    entry.setHeight(float(m_cellRect.height()) / 12.0f);
    return entry;
}

void CLCLayout::setModality(const QString& modality)
{
    // The entry is what toViewEntry hands out and the label is what gets painted, so both must
    // change together.
    m_entry.setModality(modality);
    m_label = modality;
    update();
}

void CLCLayout::fitToGrid(const QRectF& grid)
{
    // Works from the cells, not the old box, so repeated resizing of the view adds up no rounding
    // error.
    setBoxRect(cellsToScene(m_cellRect, grid));
    if (ICLCGrid* scene = getScene())
        m_tracker.setBounds(scene->boundsRect());
}

void CLCLayout::geometryChanged()
{
    prepareGeometryChange();
    setPos(m_boxRect.topLeft());
    setTextWidth(m_boxRect.width());
    if (scene())
        scene()->update();
}

void CLCLayout::showContextMenu(const QPoint& screenPos)
{
    ICLCGrid* scene = getScene();
    if (!scene || !scene->isEditable())
        return;
    QMenu menu(m_owner);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* change = menu.addAction(msg("Change the modality"));
    QAction* remove = menu.addAction(msg("Delete"));
    // Blocks until the menu closes; a dismissed menu returns null, which matches neither action.
    QAction* chosen = menu.exec(screenPos);
    if (chosen == change)
        changeModality();
    else if (chosen == remove)
        deleteView();
}

void CLCLayout::changeModality()
{
    Logsink::GetInstance().Log("CLCLayout", Logsink::Debug, QStringLiteral("Change the modality"));
    CLayoutModalityDialog dialog(m_owner);
    if (dialog.exec() == QDialog::Accepted)
        setModality(dialog.getModality());
}

void CLCLayout::deleteView()
{
    Logsink::GetInstance().Log("CLCLayout", Logsink::Debug, QStringLiteral("Delete Layout."));
    // Once removed, the tile is no longer owned by the scene or listed among its tiles. Deletion
    // is deferred because this can run inside the tile's own mouse handler.
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
    deleteLater(); // no longer part of the layout
}

QPointF CLCLayout::snapped(QGraphicsSceneMouseEvent* event) const
{
    ICLCGrid* scene = getScene();
    if (scene && QApplication::mouseButtons() == Qt::LeftButton)
        return scene->snapToGrid(event->scenePos());
    return event->scenePos();
}

void CLCLayout::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    m_hovered = true;
    update();
    QGraphicsTextItem::hoverEnterEvent(event);
}

void CLCLayout::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    m_hovered = false;
    m_tracker.leave();
    update();
    QGraphicsTextItem::hoverLeaveEvent(event);
}

void CLCLayout::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    m_tracker.hover(event->scenePos());
    QGraphicsTextItem::hoverMoveEvent(event);
}

void CLCLayout::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_tracker.press(event->button(), snapped(event));
    QGraphicsTextItem::mousePressEvent(event);
}

void CLCLayout::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Only the tracker moves a tile.
    if (!m_tracker.drag(event->buttons(), snapped(event)))
        return;
    // The tracker has already limited the move to its bounds. The cells are refreshed after the
    // box, as toViewEntry takes the geometry from them.
    setBoxRect(QRectF(m_tracker.getPosition(), m_tracker.getSize()));
    if (ICLCGrid* scene = getScene())
        m_cellRect = computeGridRect(m_boxRect, scene->gridRect());
}

void CLCLayout::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (isSelected())
        bringToFront();
    QGraphicsTextItem::mouseReleaseEvent(event);
    // The menu comes last, after the base class has finished with the release, because it runs its
    // own event loop and may remove the tile.
    if (event->button() == Qt::RightButton)
        showContextMenu(event->screenPos());
}

void CLCLayout::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Switches off dragging until the tile is deselected, when itemChange turns the tracker on
    // again.
    m_tracker.setEnabled(false);
    showContextMenu(event->screenPos() + QPoint(3, 3));
}

void CLCLayout::keyPressEvent(QKeyEvent* event)
{
    Q_UNUSED(event) // the keyboard never moves, resizes or deletes a tile
}

QVariant CLCLayout::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Takes the bounds once; while the tile has no grid the flag stays set, and a later visibility
    // change tries again.
    if (change == ItemVisibleHasChanged && m_boundsPending) {
        if (ICLCGrid* scene = getScene()) {
            m_tracker.setBounds(scene->boundsRect());
            m_boundsPending = false;
        }
    } else if (change == ItemSelectedHasChanged) {
        if (value.toBool()) {
            if (ICLCGrid* scene = getScene())
                scene->applyBoxAttributes(boxAttributes());
        } else {
            m_tracker.setEnabled(true);
        }
    }
    return QGraphicsTextItem::itemChange(change, value);
}

} // namespace kalvora
