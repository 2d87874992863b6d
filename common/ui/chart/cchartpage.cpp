/*
 * Lays a page out in scene pixels, paints its paper and grid, and turns drags in zoom mode into
 * zoom requests. Millimetres become pixels through the page's dots per inch, so setDpi has to come
 * before setPageSize: it refreshes the grid spacing but not the rectangles. Questions about the
 * document go to the context and have a fixed answer when there is none. Wishes to change zoom,
 * mode or attributes leave as signals, and the page sees their effect only when it asks the
 * context again.
 */
#include "cchartpage.h"

#include "cpatientchartinfo.h"
#include "ichartcontext.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {
constexpr float kMmPerInch = 25.4f;

// Null without setting data; the callers then use their own defaults, which for the spacing means
// no grid.
const kalvora::CSharingSettingData::CGraphicProps* gridProps()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData()->getTools()->getGrid() : nullptr;
}
} // namespace

CChartPage::CChartPage(IChartContext* context, QObject* parent)
    : QGraphicsScene(parent)
    , m_context(context)
{
    updateGridSpacing();
}

void CChartPage::updateGridSpacing()
{
    const auto* grid = gridProps();
    const float spacing = grid ? float(grid->getSpacing()) : 0.0f;
    // Millimetres to whole pixels, rounded down: 5 mm at 96 dpi is 18.9 and gives 18. The
    // horizontal resolution serves both axes, so grid cells are square in pixels.
    m_gridSpacing = int(spacing * float(m_dpiX) / kMmPerInch);
}

void CChartPage::setDpi(int x, int y)
{
    m_dpiX = x;
    m_dpiY = y;
    updateGridSpacing();
}

void CChartPage::setPageSize(const QSizeF& sizeMm, double left, double top, double right, double bottom)
{
    const double width = sizeMm.width() * m_dpiX / kMmPerInch;
    const double height = sizeMm.height() * m_dpiY / kMmPerInch;
    // Centred on the origin: 210 mm at 96 dpi is about 793.7 pixels wide and starts at about
    // -396.9.
    m_pageRect = QRectF(-width / 2, -height / 2, width, height);
    const double l = left * m_dpiX / kMmPerInch;
    const double r = right * m_dpiX / kMmPerInch;
    const double t = top * m_dpiY / kMmPerInch;
    const double b = bottom * m_dpiY / kMmPerInch;
    m_contentRect = QRectF(m_pageRect.left() + l, m_pageRect.top() + t, width - l - r, height - t - b);
    setSceneRect(m_pageRect);
}

void CChartPage::setGridVisible(bool visible)
{
    if (visible == m_gridVisible)
        return;
    m_gridVisible = visible;
    update();
}

// Grid points count from the corner of the content rectangle, as the drawn lines do. With the left
// edge at -300 and a spacing of 18, x = -270 is 1.67 steps in, rounds to 2 and becomes -264. The
// result is not limited to the content rectangle.
QPointF CChartPage::snapToGrid(const QPointF& point) const
{
    if (!m_gridVisible || m_gridSpacing <= 0)
        return point;
    const double nx = std::round((point.x() - m_contentRect.left()) / m_gridSpacing);
    const double ny = std::round((point.y() - m_contentRect.top()) / m_gridSpacing);
    return QPointF(m_contentRect.left() + m_gridSpacing * nx, m_contentRect.top() + m_gridSpacing * ny);
}

bool CChartPage::zoomByDrag(int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    // The longer axis decides and keeps its sign, so right or down zooms in, left or up zooms out.
    // A step of 50 pixels adds 0.05.
    const int step = std::abs(dx) < std::abs(dy) ? dy : dx;
    // A short move leaves the press point where it is, so a slow drag adds up until it exceeds 10
    // pixels.
    if (std::abs(step) <= 10 || !m_context)
        return false;
    const double zoom = m_context->zoom();
    // While the request runs there is no press point, so a move event arriving during the zoom
    // change is dropped by mouseMoveEvent instead of zooming again.
    m_pressX = kNoPressPoint;
    m_pressY = kNoPressPoint;
    emit signalZoomRequested(zoom + step / 1000.0);
    // The next step is measured from here; otherwise the distance already used would count twice.
    m_pressX = x1;
    m_pressY = y1;
    return true;
}

void CChartPage::setModified(bool modified)
{
    // Changes made while output is rendered, such as refreshed labels, must not mark the document
    // as changed.
    if (isRendering())
        return;
    m_modified = modified;
    emit signalModified();
}

QRectF CChartPage::mmToPixels(const QRectF& rectMm) const
{
    return QRectF(rectMm.left() * m_dpiX / kMmPerInch, rectMm.top() * m_dpiY / kMmPerInch,
                  rectMm.width() * m_dpiX / kMmPerInch, rectMm.height() * m_dpiY / kMmPerInch);
}

int CChartPage::pageIndex() const
{
    return m_context ? m_context->pageIndex(this) : 0;
}

int CChartPage::pageCount() const
{
    return m_context ? m_context->pageCount() : 0;
}

void CChartPage::requestMode(IChartContext::EMode mode)
{
    emit signalModeRequested(mode);
}

void CChartPage::setBoxAttribute(const SChartBoxAttribute& attribute)
{
    emit signalBoxAttrRequested(attribute);
}

void CChartPage::setParaAttribute(const SChartParaAttribute& attribute, bool isLabel)
{
    emit signalParaAttrRequested(attribute, isLabel);
}

void CChartPage::setTextAttribute(const SChartTextAttribute& attribute, bool isLabel)
{
    emit signalTextAttrRequested(attribute, isLabel);
}

QDate CChartPage::createDate() const
{
    return m_context ? m_context->createDate().date() : QDate();
}

QDate CChartPage::modifiedDate() const
{
    return m_context ? m_context->modifiedDate().date() : QDate();
}

QString CChartPage::dentalAgeText() const
{
    return m_context ? m_context->dentalAgeText() : QString();
}

bool CChartPage::isRendering() const
{
    return m_context && m_context->isRendering();
}

bool CChartPage::isRenderingImage() const
{
    return m_context && m_context->isRenderingImage();
}

bool CChartPage::isAnonymized() const
{
    return m_context && m_context->isAnonymized();
}

bool CChartPage::isNonTreatmentChart() const
{
    return m_context && m_context->chartType() != kalvora::eTreatmentChart;
}

int CChartPage::chartType() const
{
    return m_context ? m_context->chartType() : -1;
}

IChartContext::EMode CChartPage::mode() const
{
    return m_context ? m_context->mode() : IChartContext::EMode::eNone;
}

void CChartPage::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && mode() == IChartContext::EMode::eZoom) {
        // Screen coordinates, because scene coordinates under a resting pointer shift as the zoom
        // changes. The press is not passed on, so no item is selected or grabbed by it.
        m_pressX = event->screenPos().x();
        m_pressY = event->screenPos().y();
        event->ignore();
        return;
    }
    if (event->button() == Qt::RightButton)
        requestMode(IChartContext::EMode::eNone);
    QGraphicsScene::mousePressEvent(event);
}

void CChartPage::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && mode() == IChartContext::EMode::eZoom) {
        if (m_pressX == kNoPressPoint)
            return;
        zoomByDrag(m_pressX, m_pressY, event->screenPos().x(), event->screenPos().y());
    }
    QGraphicsScene::mouseMoveEvent(event);
}

void CChartPage::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
}

void CChartPage::drawBackground(QPainter* painter, const QRectF& rect)
{
    // Output gets neither the white paper nor its black frame.
    if (!isRendering()) {
        painter->setPen(QPen(Qt::black));
        painter->setBrush(QBrush(Qt::white));
        painter->drawRect(m_pageRect);
    }
    // The grid does not depend on rendering, so output without it needs the grid hidden
    // beforehand.
    if (m_gridVisible && m_gridSpacing > 0) {
        const auto* grid = gridProps();
        QColor color(grid ? grid->getStroke() : QString());
        color.setAlphaF(grid ? qBound(0.0, double(grid->getStrokeOpacity()), 1.0) : 1.0);
        QPen pen(color, grid ? int(grid->getStrokeThickness()) : 1, Qt::DotLine);
        painter->setPen(pen);
        const QRectF c = m_contentRect;
        // A line on the far edge is left out when the spacing divides the width: 180 pixels at 18
        // give ten lines, the last at 162.
        for (int i = 0; i < c.width() / m_gridSpacing; ++i) {
            const int x = int(c.left() + i * m_gridSpacing);
            painter->drawLine(x, int(c.top()), x, int(c.bottom()));
        }
        for (int i = 0; i < c.height() / m_gridSpacing; ++i) {
            const int y = int(c.top() + i * m_gridSpacing);
            painter->drawLine(int(c.left()), y, int(c.right()), y);
        }
    }
    QGraphicsScene::drawBackground(painter, rect);
}
