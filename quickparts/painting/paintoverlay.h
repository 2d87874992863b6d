/*
 * Declares a Quick item that QML configures through four notifying properties and draws on through
 * slots. A stroke is spread over several calls, brushDown, brushMove and brushUp, so its state
 * stays in the item between them: a painter, the last integer position and a flag. The model is
 * held through a QPointer, which does not own it.
 */
#pragma once
// Draws a paint model's raster and paints brush strokes into it.

#include "quickparts_global.h"

#include <QColor>
#include <QPainter>
#include <QPointer>
#include <QQuickPaintedItem>

namespace Painting {

class PaintModel;

class QUICKPARTS_EXPORT PaintOverlay : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(DrawMode drawMode READ drawMode WRITE setDrawMode NOTIFY drawModeChanged)
    Q_PROPERTY(double brushSize READ brushSize WRITE setBrushSize NOTIFY brushSizeChanged)
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor NOTIFY brushColorChanged)
    Q_PROPERTY(Painting::PaintModel* model READ model WRITE setModel NOTIFY modelChanged)

public:
    enum DrawMode { None = -1, Draw = 0, Erase = 1 };
    Q_ENUM(DrawMode)

    explicit PaintOverlay(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    DrawMode drawMode() const { return m_drawMode; }
    double brushSize() const { return m_brushSize; }
    QColor brushColor() const { return m_brushColor; }
    PaintModel* model() const { return m_model; }

public slots:
    void setDrawMode(Painting::PaintOverlay::DrawMode drawMode);
    void setBrushSize(double brushSize);
    void setBrushColor(QColor brushColor);
    void brushDown(int x, int y);
    void brushMove(int x, int y);
    void brushUp();
    void clear();
    void setModel(Painting::PaintModel* model);

signals:
    void drawModeChanged(Painting::PaintOverlay::DrawMode drawMode);
    void brushSizeChanged(double brushSize);
    void brushColorChanged(QColor brushColor);
    void modelChanged(Painting::PaintModel* model);

private:
    // The raster follows the item's size, old scribbles stretched onto it.
    void resizeRaster();

    DrawMode m_drawMode = Draw;
    double m_brushSize = 3.0;
    QColor m_brushColor = QColor(255, 0, 0, 255);
    // A QPainter stays attached to its device from begin to end, and Qt needs it ended before that
    // device is destroyed.
    QPainter m_painter;
    int m_lastX = 0;
    int m_lastY = 0;
    bool m_brushDown = false;
    // Turns null when the model is destroyed, so model() can return null even after setModel was
    // given a model.
    QPointer<PaintModel> m_model;
};

} // namespace Painting
