/*
 * Draws the dental chart from outlines that all items share and scales it into the item's box. The
 * outlines are built once, by the first constructor or the first call of outlines(). Keys up to 85
 * are tooth numbers; an occlusion part has its tooth number plus 100 times the part, so 236 is
 * part 2 of tooth 36. A change of the box goes through rectChanged, which works out the scale and
 * offset that paint uses later. Mouse and hover events go to the tracker.
 */
#include "cchartitemtoothcode.h"

#include "cchartpage.h"
#include "toothnumber.h"
#include "toothcodes.h"

#include <QPainter>
#include <QRadialGradient>

// The ascending key order of QMap matters: paint draws the teeth before the occlusion parts and
// ends its number loop at the first key above 100.
QMap<int, QList<QPainterPath>> CChartItemToothCode::s_mapOutline;
QRectF CChartItemToothCode::s_rectOutline;

CChartItemToothCode::CChartItemToothCode(QGraphicsItem* parent)
    : QGraphicsPathItem(parent)
    , CChartItemBox(this, CTracker::EMode::eBox)
{
    setType(eTypeToothCode);
    // Without ItemSendsGeometryChanges, itemChange would not be told about position changes.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    if (s_mapOutline.isEmpty())
        buildOutlines();
}

void CChartItemToothCode::buildOutlines()
{
    QPainterPath all;
    for (int tooth : kalvora::chartTeeth()) {
        QList<QPainterPath> paths;
        for (const QString& text : kalvora::toothOutlineTexts(tooth))
            paths << kalvora::pathFromSvgText(text);
        s_mapOutline.insert(tooth, paths);
        for (const QPainterPath& path : paths)
            all.addPath(path);
    }
    // Taken from the teeth alone, before the occlusion parts exist, because those are placed
    // relative to this rectangle.
    s_rectOutline = all.boundingRect();
    const QRectF& r = s_rectOutline;
    // One sixteenth of the width is a column, for 16 permanent teeth in a row. With left 0 and
    // width 1600, a is 100 and cx 800: tooth 11 is placed at 700 and 18 at 0, tooth 21 at 812.5
    // and 28 at 1512.5.
    const double a = r.width() * 0.0625;
    const double cx = r.left() + r.width() * 0.5;
    // The distances from the middle line are in outline units and do not grow with the rectangle.
    const double upper = r.top() + r.height() * 0.5 - 50;
    const double lower = r.top() + r.height() * 0.5 + 15;
    QList<QPainterPath> parts;
    for (const QString& text : kalvora::occlusionOutlineTexts())
        parts << kalvora::pathFromSvgText(text);
    // Runs over all numbers from 11 to 48; those that are no tooth, such as 19, 20 or 30, are
    // skipped below.
    for (int n = 11; n <= 48; ++n) {
        double x = 0;
        double y = 0;
        if (n >= 11 && n <= 18) {
            x = cx - (n - 10) * a;
            y = upper;
        } else if (n >= 21 && n <= 28) {
            x = cx + (n - 21) * a + a * 0.125;
            y = upper;
        } else if (n >= 31 && n <= 38) {
            x = cx + (n - 31) * a + a * 0.125;
            y = lower;
        } else if (n >= 41 && n <= 48) {
            x = cx - (n - 40) * a;
            y = lower;
        } else {
            continue;
        }
        // Needs at least five texts from occlusionOutlineTexts, as at() does not allow an index
        // past the end.
        for (int part = 1; part <= 5; ++part)
            s_mapOutline.insert(n + 100 * part, {parts.at(part - 1).translated(x, y)});
    }
}

const QMap<int, QList<QPainterPath>>& CChartItemToothCode::outlines()
{
    if (s_mapOutline.isEmpty())
        buildOutlines();
    return s_mapOutline;
}

QRectF CChartItemToothCode::outlineRect()
{
    // Called only to have the rectangle filled in before it is read.
    outlines();
    return s_rectOutline;
}

QRectF CChartItemToothCode::boundingRect() const
{
    // m_rect is in scene coordinates. The tracker's rectangle is included because whatever is
    // painted outside the bounding rectangle may leave traces.
    return m_item->mapRectFromScene(m_rect) | getTrackerRect();
}

QPainterPath CChartItemToothCode::shape() const
{
    QPainterPath result;
    // With the default odd-even rule, places where the box and the tracker shape overlap would
    // drop out of the clickable area.
    result.setFillRule(Qt::WindingFill);
    result.addRect(mapRectFromScene(m_rect));
    result.addPath(getTrackerShape());
    return result;
}

void CChartItemToothCode::setCodeChecked(int code, bool checked)
{
    // An unmarked code stays in the map as false, which is why selectedCodes checks the values.
    m_mapSelectedCode[code] = checked;
    update();
}

QVector<int> CChartItemToothCode::selectedCodes() const
{
    QVector<int> codes;
    for (auto it = m_mapSelectedCode.cbegin(); it != m_mapSelectedCode.cend(); ++it) {
        if (it.value())
            codes << it.key();
    }
    return codes;
}

void CChartItemToothCode::updateTransform()
{
    const QRectF& r = s_rectOutline;
    const QRectF box = m_rect;
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The smaller ratio keeps the proportions, and the offsets centre the rest. An outline of 1600
    // by 800 at the origin in a box of 800 by 600 gets min(0.5, 0.75) = 0.5, offset 0 across and
    // (600 - 400) / 2 = 100 down. The last terms take out the outline's own left and top.
    m_dScale = qMin(box.width() / r.width(), box.height() / r.height());
    m_dOffsetX = (box.width() - r.width() * m_dScale) * 0.5 - r.left() * m_dScale;
    m_dOffsetY = (box.height() - r.height() * m_dScale) * 0.5 - r.top() * m_dScale;
}

// Needed after each change of m_rect, or paint would go on with the old scale and offsets. An item
// that is on no page only updates its transform.
void CChartItemToothCode::rectChanged()
{
    updateTransform();
    if (CChartPage* page = chartPage())
        page->update();
}

void CChartItemToothCode::onRectChanged(const QRectF&)
{
    rectChanged();
}

void CChartItemToothCode::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    paintFrame(painter, option, widget);
    const QRectF box = mapRectFromScene(m_rect);
    // A box without area shows no teeth: scaled to nothing, the drawing only
    // leaves a singular transform in the output.
    if (box.width() <= 0 || box.height() <= 0 || m_dScale <= 0)
        return;
    painter->save();
    painter->translate(box.topLeft());
    // The offsets are in box units and so must come before the scaling. From the scale on, all
    // drawing is in outline coordinates.
    painter->translate(m_dOffsetX, m_dOffsetY);
    painter->scale(m_dScale, m_dScale);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QPen outlinePen(QColor(QStringLiteral("#5d5d5d")));
    painter->setPen(outlinePen);
    for (auto it = s_mapOutline.cbegin(); it != s_mapOutline.cend(); ++it) {
        const int code = it.key();
        const bool marked = m_mapSelectedCode.value(code, false);
        const QList<QPainterPath>& paths = it.value();
        for (int i = 0; i < paths.size(); ++i) {
            const QRectF bounds = paths.at(i).boundingRect();
            QRadialGradient gradient(bounds.center(), bounds.width(), bounds.center());
            // A mark colours all outlines of its code. Otherwise the last outline of a tooth, the
            // crown, is nearly white, while roots and occlusion parts are beige: of four outlines
            // the first three are beige.
            if (marked) {
                gradient.setColorAt(0, QColor(QStringLiteral("#99dada")));
                gradient.setColorAt(1, QColor(QStringLiteral("#34b6b6")));
            } else if (i + 1 < paths.size() || code > 85) {
                gradient.setColorAt(0, QColor(QStringLiteral("#dadac7")));
                gradient.setColorAt(1, QColor(QStringLiteral("#b5b590")));
            } else {
                gradient.setColorAt(0, QColor(QStringLiteral("#ffffff")));
                gradient.setColorAt(1, QColor(QStringLiteral("#fafaf1")));
            }
            painter->setBrush(gradient);
            painter->drawPath(paths.at(i));
        }
    }
    QFont font = painter->font();
    font.setPixelSize(12);
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    for (auto it = s_mapOutline.cbegin(); it != s_mapOutline.cend() && it.key() <= 100; ++it) {
        const int code = it.key();
        const QString text = kalvora::toothNumberText(code);
        const double width = metrics.horizontalAdvance(text);
        // Upper teeth, permanent and primary, have their number near the bottom of the last
        // outline, the others at the top of the first. Each tooth therefore needs at least one
        // outline.
        const bool upper = (code >= 11 && code <= 28) || (code >= 51 && code <= 65);
        const QRectF ref = upper ? it.value().last().boundingRect() : it.value().first().boundingRect();
        const double baseline = upper ? ref.bottom() - 7 : ref.top();
        painter->drawText(QPointF(ref.center().x() - width / 2, baseline), text);
    }
    const QRectF& r = s_rectOutline;
    painter->setPen(Qt::black);
    // The lines that divide the chart into quarters stop 1/32 short of each edge: a width of 1600
    // from 0 gives 50 to 1550.
    painter->drawLine(QLine(int(r.left() + r.width() / 32), int(r.top() + r.height() / 2),
                            int(r.left() + r.width() - r.width() / 32), int(r.top() + r.height() / 2)));
    painter->drawLine(QLine(int(r.left() + r.width() / 2), int(r.top() + r.height() / 32),
                            int(r.left() + r.width() / 2), int(r.top() + r.height() - r.height() / 32)));
    if (m_dScale > 0) {
        // Dividing by the scale keeps R and L about 10 pixels high at any box size: a scale of
        // 0.25 gives 40. The tooth numbers shrink with the drawing. The lower bound of 1 is there
        // because a pixel size must be above zero.
        font.setPixelSize(qMax(1, int(10 / m_dScale)));
        painter->setFont(font);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("R"));
        painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("L"));
    }
    painter->restore();
}

void CChartItemToothCode::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    trackerHoverEnter(event);
    QGraphicsPathItem::hoverEnterEvent(event);
}

void CChartItemToothCode::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    trackerHoverMove(event);
    QGraphicsPathItem::hoverMoveEvent(event);
}

void CChartItemToothCode::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    trackerHoverLeave(event);
    QGraphicsPathItem::hoverLeaveEvent(event);
}

void CChartItemToothCode::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The tracker sees the press before the base class deals with selection and focus.
    trackerMousePress(event);
    QGraphicsPathItem::mousePressEvent(event);
}

void CChartItemToothCode::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The tracker moves or resizes the box; the graphics item's own move would move it twice.
    trackerMouseMove(event);
}

void CChartItemToothCode::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    trackerMouseRelease(event);
    QGraphicsPathItem::mouseReleaseEvent(event);
}

QVariant CChartItemToothCode::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // The base class gets the value that onItemChange returns, not the one that came in.
    return QGraphicsPathItem::itemChange(change, onItemChange(change, value));
}
