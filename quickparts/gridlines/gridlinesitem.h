/*
 * Gives subclasses a grid item whose drawing, clearing and mode changes are virtual, while pointer
 * position and highlight flags are shared with them as protected fields. Setters compare, store
 * and then emit, and the pointer handlers work on the shared fields before calling
 * updateGridLines(). An override of that method takes over the whole rebuild, including the
 * refresh of the flags.
 */
#pragma once
// Full-length horizontal and vertical guide lines over a view, taken from a
// GridLinesModel, that the left button can add, move and remove. Widths and
// dashes stay constant on screen while the view is zoomed.

#include "quickparts_global.h"
#include "shapes/shapesrenderer.h"

#include <QColor>

// Declared at global scope because the class lives outside GridLines; inside the namespace this
// would name a different type.
class ScaleRotationTracker;

namespace GridLines {

class GridLinesModel;

class QUICKPARTS_EXPORT GridLinesItem : public Shapes::ShapesRenderer
{
    Q_OBJECT
    Q_PROPERTY(int maxNumLinesPerDirection READ maxNumLinesPerDirection WRITE setMaxNumLinesPerDirection NOTIFY
                   maxNumLinesPerDirectionChanged)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY lineColorChanged)
    Q_PROPERTY(QColor lineColorHighlight READ lineColorHighlight WRITE setLineColorHighlight NOTIFY
                   lineColorHighlightChanged)
    Q_PROPERTY(float lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(float lineDash READ lineDash WRITE setLineDash NOTIFY lineDashChanged)
    Q_PROPERTY(int snapRange READ snapRange WRITE setSnapRange NOTIFY snapRangeChanged)
    Q_PROPERTY(GridLines::GridLinesModel* gridLinesModel READ gridLinesModel WRITE setGridLinesModel NOTIFY
                   gridLinesModelChanged)
    Q_PROPERTY(GridLinesInteractionMode interactionMode READ interactionMode WRITE setInteractionMode NOTIFY
                   interactionModeChanged)
    Q_PROPERTY(float fov READ fov WRITE setFov NOTIFY fovChanged)
    Q_PROPERTY(int gridSize READ gridSize WRITE setGridSize NOTIFY gridSizeChanged)
    Q_PROPERTY(bool centerLineVisible READ centerLineVisible WRITE setCenterLineVisible NOTIFY cenerLineVisibleChanged)
public:
    // InteractionNone has to stay 0: RefLineItem stores a mode as a number and uses 0 for no mode.
    enum GridLinesInteractionMode {
        InteractionNone = 0,
        InteractionAddHorizontal = 1,
        InteractionAddVertical = 2,
        InteractionMove = 3,
        InteractionRemove = 4
    };
    Q_ENUM(GridLinesInteractionMode)

    explicit GridLinesItem(QQuickItem* parent = nullptr);
    ~GridLinesItem() override;

    int maxNumLinesPerDirection() const { return m_maxNumLinesPerDirection; }
    QColor lineColor() const { return m_lineColor; }
    QColor lineColorHighlight() const { return m_lineColorHighlight; }
    float lineWidth() const { return m_lineWidth; }
    float lineDash() const { return m_lineDash; }
    int snapRange() const { return m_snapRange; }
    GridLinesModel* gridLinesModel() const { return m_model; }
    GridLinesInteractionMode interactionMode() const { return m_interactionMode; }
    float fov() const { return m_fov; }
    int gridSize() const { return m_gridSize; }
    bool centerLineVisible() const { return m_centerLineVisible; }

    // Pass true after the pointer, the mode or the model has changed, and false during a drag,
    // when the flagged lines must stay the same.
    virtual void updateGridLines(bool updateHighlights);
    virtual void drawHorizontalLine(float y, bool highlighted);
    virtual void drawVerticalLine(float x, bool highlighted);
    // Empties the model but keeps it attached to the item.
    Q_INVOKABLE virtual void clearGridLines();

    // Reports the stored flags without measuring, so it reflects the last refresh and not
    // necessarily the current pointer.
    bool hasHighlightedLines() const;

public slots:
    void setMaxNumLinesPerDirection(int value);
    void setLineColor(const QColor& value);
    void setLineColorHighlight(const QColor& value);
    void setLineWidth(float value);
    void setLineDash(float value);
    void setSnapRange(int value);
    // Takes a plain pointer without ownership; null detaches the current model.
    void setGridLinesModel(GridLines::GridLinesModel* model);
    virtual void setInteractionMode(GridLines::GridLinesItem::GridLinesInteractionMode mode);
    void setFov(float value);
    void setGridSize(int value);
    void setCenterLineVisible(bool value);

signals:
    void maxNumLinesPerDirectionChanged(int value);
    void lineColorChanged(const QColor& value);
    void lineColorHighlightChanged(const QColor& value);
    void lineWidthChanged(float value);
    void lineDashChanged(float value);
    void snapRangeChanged(int value);
    void gridLinesModelChanged(GridLines::GridLinesModel* model);
    void interactionModeChanged(GridLines::GridLinesItem::GridLinesInteractionMode mode);
    void fovChanged(float value);
    void gridSizeChanged(int value);
    // The NOTIFY clause and the setter use this exact spelling, so the three have to change
    // together.
    void cenerLineVisibleChanged(bool value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;

    void drawCenterLines();
    static QVector<float> scaledPositions(const QVector<float>& positions, float factor);

    // Fractions of width and height, not pixels. -1 means no pointer position and lies outside the
    // item.
    float m_lastPointerX = -1.0f;
    float m_lastPointerY = -1.0f;
    // Entry i belongs to position i of the model. The model can change without these lists, so
    // compare sizes before using an index.
    QVector<bool> m_horizontalHighlights;
    QVector<bool> m_verticalHighlights;

private:
    void onSizeChanged();
    void onFovChanged();
    void onGlobalScaleChanged(float scale);
    void onEnabledChanged();

    // Counts per direction, so the mouse can add up to 10 horizontal and 10 vertical lines.
    // Positions set directly on the model are not limited.
    int m_maxNumLinesPerDirection = 10;
    QColor m_lineColor{255, 255, 255, 187};
    QColor m_lineColorHighlight{255, 238, 0, 187};
    float m_lineWidth = 1.0f;
    float m_lineDash = 6.0f;
    // Largest distance, in item pixels, at which a line still counts as under the pointer; the
    // limit itself is included.
    int m_snapRange = 2;
    GridLinesModel* m_model = nullptr;
    // A child of this item, yet deleted explicitly in the destructor, ahead of the base class.
    ScaleRotationTracker* m_tracker = nullptr;
    GridLinesInteractionMode m_interactionMode = InteractionNone;
    float m_fov = 0.0f;
    // -1 until a size has been recorded; onSizeChanged() then has no old ratio to scale from.
    int m_lastWidth = -1;
    int m_lastHeight = -1;
    float m_previousFov = 0.0f;
    int m_gridSize = 0;
    bool m_centerLineVisible = false;
};

} // namespace GridLines
