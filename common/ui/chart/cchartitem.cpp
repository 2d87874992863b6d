/*
 * Keeps the box attributes and flags of a chart object and passes their effects on to its Qt
 * graphics item and its page. Attribute setters store the value, then go through repaint(), which
 * schedules a redraw and marks the page modified. setType() leaves a pointer to the chart item in
 * the graphics item's data, and chartItemFromGraphicsItem() finds it there. The tracker and frame
 * hooks do nothing by default, so a kind overrides just those it needs.
 */
#include "cchartitem.h"

#include "cchartpage.h"

#include <QPainter>
#include <QRegularExpression>

// The graphics item must already be constructed, because its scene is queried here; this is why a
// kind lists its Qt base class first. The page is marked modified only if the item is already on
// one, for instance through its parent.
CChartItem::CChartItem(QGraphicsItem* item)
    : m_item(item)
{
    if (CChartPage* page = chartPage())
        page->setModified(true);
    if (m_item)
        m_item->setAcceptHoverEvents(true);
}

CChartItem::~CChartItem() = default;

// Also null when the item lies on a scene that is not a CChartPage, so callers test the result
// before use.
CChartPage* CChartItem::chartPage() const
{
    return m_item ? qobject_cast<CChartPage*>(m_item->scene()) : nullptr;
}

QRectF CChartItem::getTrackerRect() const
{
    return QRectF(0, 0, 0, 0);
}

QPainterPath CChartItem::getTrackerShape() const
{
    return QPainterPath();
}

void CChartItem::paintFrame(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{
}

void CChartItem::trackerMousePress(QGraphicsSceneMouseEvent*)
{
}

void CChartItem::trackerMouseRelease(QGraphicsSceneMouseEvent*)
{
}

void CChartItem::trackerMouseMove(QGraphicsSceneMouseEvent*)
{
}

void CChartItem::trackerHoverMove(QGraphicsSceneHoverEvent*)
{
}

void CChartItem::trackerHoverEnter(QGraphicsSceneHoverEvent*)
{
}

void CChartItem::trackerHoverLeave(QGraphicsSceneHoverEvent*)
{
}

QVariant CChartItem::onItemChange(QGraphicsItem::GraphicsItemChange change, const QVariant& value)
{
    // Hands the page this item's attributes once it is selected; deselecting leaves the page's
    // last values in place. The value goes back unchanged, so the hook does not alter the change
    // itself.
    if (change == QGraphicsItem::ItemSelectedHasChanged && value.toBool()) {
        if (CChartPage* page = chartPage())
            page->setBoxAttribute(boxAttribute());
    }
    return value;
}

SChartBoxAttribute CChartItem::boxAttribute() const
{
    SChartBoxAttribute attribute;
    attribute.fillColor = m_fillColor;
    attribute.fillOpacity = m_fillOpacity;
    attribute.lineStyle = m_borderStyle;
    attribute.strokeColor = m_borderColor;
    attribute.strokeOpacity = m_borderOpacity;
    attribute.strokeThickness = m_borderWidth;
    return attribute;
}

void CChartItem::repaint()
{
    if (m_item)
        m_item->update();
    notifyModified();
}

// Resets the opacity to 1, since the default of 0 would keep the new colour invisible. To set
// both, set the colour first: opacity 0.3 followed by a colour ends at 1.0. The border's colour,
// width and style setters reset the border opacity in the same way.
void CChartItem::setFillColor(const QColor& color)
{
    m_fillColor = color;
    m_fillOpacity = 1.0;
    repaint();
}

void CChartItem::setFillOpacity(double opacity)
{
    m_fillOpacity = opacity;
    repaint();
}

void CChartItem::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    m_borderOpacity = 1.0;
    repaint();
}

void CChartItem::setBorderOpacity(double opacity)
{
    m_borderOpacity = opacity;
    repaint();
}

void CChartItem::setBorderWidth(double width)
{
    m_borderWidth = width;
    m_borderOpacity = 1.0;
    repaint();
}

void CChartItem::setBorderStyle(int style)
{
    m_borderStyle = style;
    m_borderOpacity = 1.0;
    repaint();
}

void CChartItem::setMovable(bool movable)
{
    m_movable = movable;
    if (m_item)
        m_item->setFlag(QGraphicsItem::ItemIsMovable, movable);
}

void CChartItem::setSelectable(bool selectable)
{
    m_selectable = selectable;
    if (m_item)
        m_item->setFlag(QGraphicsItem::ItemIsSelectable, selectable);
}

// Must be called once for each item: without the pointer stored under key 0,
// chartItemFromGraphicsItem() returns null for it.
void CChartItem::setType(int type)
{
    m_type = type;
    if (m_item)
        m_item->setData(0, QVariant::fromValue<CChartItem*>(this));
}

void CChartItem::notifyModified()
{
    if (CChartPage* page = chartPage())
        page->setModified(true);
}

// Opacities are stored as given and limited only here, so 1.4 paints as 1.0 and -0.2 as 0. They
// replace any alpha the colours carry. A border width of 0 still draws, as Qt's one-pixel cosmetic
// pen.
void CChartItem::applyPenAndBrush(QPainter* painter) const
{
    QColor fill = m_fillColor;
    fill.setAlphaF(qBound(0.0, m_fillOpacity, 1.0));
    painter->setBrush(QBrush(fill, Qt::SolidPattern));
    QColor border = m_borderColor;
    border.setAlphaF(qBound(0.0, m_borderOpacity, 1.0));
    QPen pen(border);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setWidthF(m_borderWidth);
    pen.setStyle(Qt::PenStyle(m_borderStyle));
    painter->setPen(pen);
}

// Moves the first item of the page's selection, which need not be this one. Starting from 0, z is
// raised past each overlapping item at or above it: neighbours at 0 and 0.3 give 0.1, then 0.4.
// Without overlaps the item goes to 0.
void CChartItem::bringToFront()
{
    CChartPage* page = chartPage();
    if (!page)
        return;
    const QList<QGraphicsItem*> selected = page->selectedItems();
    if (selected.isEmpty())
        return;
    QGraphicsItem* first = selected.first();
    qreal z = 0;
    const QList<QGraphicsItem*> colliding = first->collidingItems(Qt::IntersectsItemShape);
    for (QGraphicsItem* other : colliding) {
        if (other->zValue() >= z)
            z = other->zValue() + 0.1;
    }
    first->setZValue(z);
    page->setModified(true);
}

// Mirrors bringToFront() on the same first selected item: neighbours at 0 and -0.3 give -0.1, then
// -0.4, while one at 0.5 leaves z at 0.
void CChartItem::orderDown()
{
    CChartPage* page = chartPage();
    if (!page)
        return;
    const QList<QGraphicsItem*> selected = page->selectedItems();
    if (selected.isEmpty())
        return;
    QGraphicsItem* first = selected.first();
    qreal z = 0;
    for (QGraphicsItem* other : first->collidingItems(Qt::IntersectsItemShape)) {
        if (z >= other->zValue())
            z = other->zValue() - 0.1;
    }
    first->setZValue(z);
    page->setModified(true);
}

void CChartItem::setItemVisible(bool visible)
{
    m_visible = visible;
    if (m_item)
        m_item->setVisible(visible);
}

CChartItem* chartItemFromGraphicsItem(QGraphicsItem* item)
{
    if (!item)
        return nullptr;
    // Relies on the pointer stored by setType(); a value of another type under key 0 that cannot
    // be converted yields null.
    QVariant data = item->data(0);
    if (!data.isValid())
        return nullptr;
    const int type = qMetaTypeId<CChartItem*>();
    if (data.userType() != type && !data.convert(type))
        return nullptr;
    return data.value<CChartItem*>();
}

// Returns a horizontal flag only, so it can be combined with the vertical one: "right" and
// "bottom" give 2 | 64 = 66. Unknown or empty text means left.
int alignmentFromText(const QString& text)
{
    if (text.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0)
        return Qt::AlignHCenter;
    if (text.compare(QLatin1String("Right"), Qt::CaseInsensitive) == 0)
        return Qt::AlignRight;
    if (text.compare(QLatin1String("Justify"), Qt::CaseInsensitive) == 0)
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

int verticalAlignmentFromText(const QString& text)
{
    if (text.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0)
        return Qt::AlignVCenter;
    if (text.compare(QLatin1String("Bottom"), Qt::CaseInsensitive) == 0)
        return Qt::AlignBottom;
    if (text.compare(QLatin1String("Baseline"), Qt::CaseInsensitive) == 0)
        return Qt::AlignBaseline;
    return Qt::AlignTop;
}

// "12pt 8" splits into "12" and "8" and gives 12; signs and decimal points only separate, so "-5"
// gives 5 and "1.5" gives 1. A run too large for an int gives 0.
int digitsOnly(const QString& text)
{
    static const QRegularExpression nonDigits(QStringLiteral("[^0-9]+"));
    const QStringList parts = text.split(nonDigits, Qt::SkipEmptyParts);
    return parts.isEmpty() ? 0 : parts.first().toInt();
}
