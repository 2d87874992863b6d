#pragma once
// Reference lines drawn across all tiles of a view widget: added, dragged and
// erased by the user. Normal lines are solid; caught and previewed ones dashed.

#include "gridlines/gridlinesitem.h"

class OverrideCursor;

namespace GridLines {

class QUICKPARTS_EXPORT RefLineItem : public GridLinesItem
{
    Q_OBJECT
    Q_PROPERTY(float stippleLengthRatio READ stippleLengthRatio WRITE setstippleLengthRatio NOTIFY
                   stippleLengthRatioChanged)
public:
    enum GridLinesMouseMode { MouseNormal = 0, MouseAdd, MouseMoveHorizontal, MouseMoveVertical, MouseRemove };
    Q_ENUM(GridLinesMouseMode)

    explicit RefLineItem(QQuickItem* parent = nullptr);
    ~RefLineItem() override;

    float stippleLengthRatio() const { return m_stippleLengthRatio; }
    GridLinesMouseMode mouseMode() const { return m_mouseMode; }

    void updateGridLines(bool updateHighlights) override;
    void drawHorizontalLine(float y, bool highlighted) override;
    void drawVerticalLine(float x, bool highlighted) override;
    Q_INVOKABLE void clearGridLines() override;

public slots:
    void setstippleLengthRatio(float value);
    void setInteractionMode(GridLines::GridLinesItem::GridLinesInteractionMode mode) override;

signals:
    void stippleLengthRatioChanged(float value);
    void lineCountChanged(int count);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;

private:
    // 0 a horizontal line near, 1 a vertical one, 2 both, 3 none (or disabled).
    int hitTest() const;
    void setMouseMode(GridLinesMouseMode mode);
    void onVisibleChanged();

    float m_stippleLengthRatio = 1.0f;
    GridLinesMouseMode m_mouseMode = MouseNormal;
    int m_pendingAddMode = 0;
    OverrideCursor* m_cursor = nullptr;
};

} // namespace GridLines
