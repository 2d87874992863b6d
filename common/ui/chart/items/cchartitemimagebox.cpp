/*
 * Shows a picture inside a box on a chart page, or a centred caption while there is none. Both
 * setters replace the pixmap and then fit it, and a change of the box fits it again. The fit works
 * through the item's scale and offset and leaves the pixels alone, so the box, which is kept in
 * scene units, must be mapped into item coordinates wherever it is drawn or hit-tested.
 */
#include "cchartitemimagebox.h"
#include "boundedpicture.h"

#include "data/recordset/crecordsetimage.h"
#include "translation.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

CChartItemImageBox::CChartItemImageBox(QGraphicsItem* parent)
    : QGraphicsPixmapItem(parent)
    , CChartItemBox(this, CTracker::EMode::eBox)
{
    setType(eTypeImageBox);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    setTransformationMode(Qt::SmoothTransformation);
}

QString CChartItemImageBox::getTypeName() const
{
    return kalvora::msg("Image Box");
}

QRectF CChartItemImageBox::boundingRect() const
{
    // In item coordinates; the item's scale shrinks what it draws, not its box.
    const QRectF box = m_item->mapRectFromScene(m_rect);
    return QGraphicsPixmapItem::boundingRect() | box | getTrackerRect();
}

QPainterPath CChartItemImageBox::shape() const
{
    QPainterPath result;
    // The box and the tracker shape overlap; winding fill keeps the overlap part of the shape,
    // where odd-even would cut it out.
    result.setFillRule(Qt::WindingFill);
    result.addRect(mapRectFromScene(m_rect));
    result.addPath(getTrackerShape());
    return result;
}

void CChartItemImageBox::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    paintFrame(painter, option, widget);
    if (isEmpty()) {
        painter->save();
        QFont font = painter->font();
        font.setPixelSize(12);
        painter->setFont(font);
        const bool selected = option && (option->state & QStyle::State_Selected);
        painter->setPen(QColor(selected ? QStringLiteral("#000000") : QStringLiteral("#a0a0a0")));
        painter->drawText(mapRectFromScene(m_rect), Qt::AlignCenter, getTypeName());
        painter->restore();
        return;
    }
    // QGraphicsPixmapItem draws its own dashed outline on a selected item. Clearing the state in a
    // copy of the option suppresses it, as paintFrame has already drawn the frame.
    QStyleOptionGraphicsItem plain(*option);
    plain.state = QStyle::State_None;
    QGraphicsPixmapItem::paint(painter, &plain, widget);
}

// A picture that cannot be loaded leaves a null pixmap: the item then counts as empty, paints its
// caption, and keeps its former scale and offset.
void CChartItemImageBox::setImagePath(const QString& path)
{
    m_imagePath = path;
    if (!path.isEmpty() && path.startsWith(QLatin1Char(':'))) {
        m_pixmap = QPixmap::fromImage(kalvora::resourcePicture(path));
    } else {
        kalvora::CRecordsetImage record;
        record.setFileName(path);
        m_pixmap = QPixmap::fromImage(record.getImage(false));
    }
    setPixmap(m_pixmap);
    fitPixmapToBox();
}

void CChartItemImageBox::setImage(const QImage& image)
{
    // An image handed over directly has no source, so the path of an earlier picture must not
    // linger.
    m_imagePath.clear();
    m_pixmap = QPixmap::fromImage(image);
    setPixmap(m_pixmap);
    fitPixmapToBox();
}

// Takes the smaller of the two ratios so that the whole picture fits, then centres it. A 400 x 100
// pixmap in a 200 x 100 box gets scale 0.5, is drawn 200 x 50, and has dx 0 and dy 25.
void CChartItemImageBox::fitPixmapToBox()
{
    if (m_pixmap.isNull() || m_pixmap.width() == 0)
        return;
    const float W = float(m_rect.width());
    const float H = float(m_rect.height());
    const float w = float(m_pixmap.width());
    const float h = float(m_pixmap.height());
    const float s = qMin(W / w, H / h);
    // A box without width or height would give scale 0, and the offset below divides by it.
    if (s <= 0)
        return;
    const int dx = int((W - w * s) * 0.5f);
    const int dy = int((H - h * s) * 0.5f);
    prepareGeometryChange();
    setScale(s);
    // The offset is in item units and is itself scaled, hence the division: 25 scene units at
    // scale 0.5 need an offset of 50.
    setOffset(dx / s, dy / s);
}

void CChartItemImageBox::onRectChanged(const QRectF&)
{
    fitPixmapToBox();
}

void CChartItemImageBox::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    trackerHoverEnter(event);
    QGraphicsPixmapItem::hoverEnterEvent(event);
}

void CChartItemImageBox::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    trackerHoverMove(event);
    QGraphicsPixmapItem::hoverMoveEvent(event);
}

void CChartItemImageBox::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    trackerHoverLeave(event);
    QGraphicsPixmapItem::hoverLeaveEvent(event);
}

void CChartItemImageBox::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    trackerMousePress(event);
    QGraphicsPixmapItem::mousePressEvent(event);
}

void CChartItemImageBox::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The event is not passed on to Qt, whose own dragging of a movable item would compete with
    // the tracker.
    trackerMouseMove(event);
}

void CChartItemImageBox::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    trackerMouseRelease(event);
    QGraphicsPixmapItem::mouseReleaseEvent(event);
}

QVariant CChartItemImageBox::itemChange(GraphicsItemChange change, const QVariant& value)
{
    return QGraphicsPixmapItem::itemChange(change, onItemChange(change, value));
}
