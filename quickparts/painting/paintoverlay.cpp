#include "painting/paintoverlay.h"

#include "fuzzy.h"
#include "painting/paintmodel.h"

namespace Painting {

PaintOverlay::PaintOverlay(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, &PaintOverlay::resizeRaster);
    connect(this, &QQuickItem::heightChanged, this, &PaintOverlay::resizeRaster);
    connect(this, &PaintOverlay::modelChanged, this, &PaintOverlay::resizeRaster);
}

void PaintOverlay::paint(QPainter* painter)
{
    if (!m_model)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(QPointF(0, 0), m_model->image());
}

void PaintOverlay::setDrawMode(DrawMode drawMode)
{
    if (drawMode == m_drawMode)
        return;
    m_drawMode = drawMode;
    emit drawModeChanged(drawMode);
}

void PaintOverlay::setBrushSize(double brushSize)
{
    if (Quickparts::sameDouble(brushSize, m_brushSize))
        return;
    m_brushSize = brushSize;
    emit brushSizeChanged(brushSize);
}

void PaintOverlay::setBrushColor(QColor brushColor)
{
    if (brushColor == m_brushColor)
        return;
    m_brushColor = brushColor;
    emit brushColorChanged(brushColor);
}

void PaintOverlay::brushDown(int x, int y)
{
    m_lastX = x;
    m_lastY = y;
    m_brushDown = true;
}

void PaintOverlay::brushMove(int x, int y)
{
    if (m_brushDown && m_model) {
        m_painter.begin(&m_model->image());
        QPen pen;
        pen.setWidthF(m_brushSize);
        pen.setCapStyle(Qt::RoundCap);
        if (m_drawMode == Erase) {
            m_painter.setCompositionMode(QPainter::CompositionMode_Source);
            pen.setColor(QColor(255, 0, 0, 0));
        } else {
            m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            pen.setColor(m_brushColor);
        }
        m_painter.setPen(pen);
        m_painter.drawLine(m_lastX, m_lastY, x, y);
        m_painter.end();
        if (m_drawMode != Erase)
            m_model->markPainted();
    }
    m_lastX = x;
    m_lastY = y;
    update();
}

void PaintOverlay::brushUp() { m_brushDown = false; }

void PaintOverlay::clear()
{
    if (!m_model)
        return;
    m_model->clear();
    update();
}

void PaintOverlay::setModel(PaintModel* model)
{
    if (model == m_model)
        return;
    m_model = model;
    if (model)
        connect(model, &PaintModel::modelCleared, this, [this] { update(); });
    emit modelChanged(model);
    update();
}

void PaintOverlay::resizeRaster()
{
    if (!m_model || width() < 0 || height() < 0)
        return;
    const int w = qMax(1, int(width()));
    const int h = qMax(1, int(height()));
    const QImage old = m_model->image();
    if (old.size() == QSize(w, h))
        return;
    QImage raster(w, h, QImage::Format_ARGB32);
    QPainter painter(&raster);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.scale(double(w) / old.width(), double(h) / old.height());
    painter.drawImage(0, 0, old);
    painter.end();
    m_model->setImage(raster);
}

} // namespace Painting
