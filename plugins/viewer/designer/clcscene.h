#pragma once
// The layout canvas scene: a 12 x 12 grid centred on the origin, laid out for
// the view's size, with the tiles of one layout on it.

#include "chartattributes.h"
#include "clayoutinfo.h"
#include "clcgrid.h"

#include <QGraphicsScene>
#include <QPointer>
#include <QSizeF>

namespace kalvora {

class CLCLayout;
class CLCManager;

class CLCScene : public QGraphicsScene, public ICLCGrid
{
    Q_OBJECT
public:
    CLCScene(QObject* view, QWidget* owner, const QSize& viewSize);

    void setViewSize(const QSize& size);
    void addView(const SLayoutViewItem& entry);
    QPointF snapToGrid(const QPointF& point) const override;
    QPointF clampToGrid(const QPointF& topLeft, const QRectF& rect) const override;
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const override { return m_editable; }
    void setEditMode(bool on) { m_editMode = on; }
    bool isEditMode() const { return m_editMode; }
    void applyBoxAttributes(const SChartBoxAttribute& attributes) override;

    QRectF gridRect() const override { return m_gridRect; }
    QRectF boundsRect() const override { return m_boundsRect; }
    QSizeF cellSize() const { return m_cellSize; }
    // The tiles in the scene's item order (topmost first).
    QList<CLCLayout*> tiles() const;
    CLCManager* manager() const { return m_pManager; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    QPointer<QWidget> m_owner;
    QSizeF m_cellSize;
    QRectF m_gridRect;
    QRectF m_boundsRect;
    bool m_editMode = false;
    bool m_editable = true;
    CLCManager* m_pManager = nullptr;
};

} // namespace kalvora
