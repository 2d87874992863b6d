#pragma once
// One page of a chart document: a graphics scene whose rectangle is the paper
// (centred on the scene origin, in pixels of the page's dots per inch) with a
// content rectangle inside the margins and an optional snapping grid. What it
// needs of its document it asks the context; zoom, mode and attribute changes
// it asks for by signals that the document connects.

#include "chartattributes.h"
#include "ichartcontext.h"

#include <QDate>
#include <QGraphicsScene>

class CChartPage : public QGraphicsScene
{
    Q_OBJECT
public:
    // No press point of a zoom drag.
    static constexpr int kNoPressPoint = -99999;

    CChartPage(IChartContext* context, QObject* parent);

    void setDpi(int x, int y);
    int dpiX() const { return m_dpiX; }
    int dpiY() const { return m_dpiY; }
    // Size and margins in millimetres.
    void setPageSize(const QSizeF& sizeMm, double left, double top, double right, double bottom);
    QRectF pageRect() const { return m_pageRect; }
    QRectF marginRect() const { return m_contentRect; }

    void setGridVisible(bool visible);
    bool isGridVisible() const { return m_gridVisible; }
    int gridSpacing() const { return m_gridSpacing; }
    QPointF snapToGrid(const QPointF& point) const;
    bool zoomByDrag(int x0, int y0, int x1, int y1);
    QPoint pressPoint() const { return QPoint(m_pressX, m_pressY); }

    void setModified(bool modified);
    bool isModified() const { return m_modified; }
    QRectF mmToPixels(const QRectF& rectMm) const;

    int pageIndex() const;
    int pageCount() const;
    IChartContext* context() const { return m_context; }

    // Requests of the items of the page to the document.
    void requestMode(IChartContext::EMode mode);
    void setBoxAttribute(const SChartBoxAttribute& attribute);
    void setParaAttribute(const SChartParaAttribute& attribute, bool isLabel);
    void setTextAttribute(const SChartTextAttribute& attribute, bool isLabel);
    QDate createDate() const;
    QDate modifiedDate() const;
    QString dentalAgeText() const;
    bool isRendering() const;
    bool isRenderingImage() const;
    bool isAnonymized() const;
    bool isNonTreatmentChart() const;
    int chartType() const;
    IChartContext::EMode mode() const;

signals:
    void signalModified();
    void signalZoomRequested(double scale);
    void signalModeRequested(IChartContext::EMode mode);
    void signalTextAttrRequested(SChartTextAttribute attribute, bool isLabel);
    void signalParaAttrRequested(SChartParaAttribute attribute, bool isLabel);
    void signalBoxAttrRequested(SChartBoxAttribute attribute);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    void updateGridSpacing();

    int m_dpiX = 96;
    int m_dpiY = 96;
    QRectF m_pageRect;
    QRectF m_contentRect;
    bool m_gridVisible = false;
    int m_gridSpacing = 0;
    IChartContext* m_context = nullptr;
    bool m_modified = false;
    int m_pressX = 0;
    int m_pressY = 0;
};
