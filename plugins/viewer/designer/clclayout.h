#pragma once
// One view window of a layout on the canvas: a tile that covers whole grid
// cells, is moved and resized through its tracker, shows its modality and
// offers a menu to change the modality or delete it.

#include "clayoutinfo.h"
#include "clcitembox.h"

#include <QGraphicsTextItem>
#include <QPointer>

namespace kalvora {

class CLCLayout : public QGraphicsTextItem, public CLCItemBox
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 2 };

    explicit CLCLayout(QWidget* owner);

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    bool isEmpty() const override;
    QString label() const override { return m_label; }
    bool drawsFrame() const override { return true; }

    void setViewEntry(const SLayoutViewItem& entry, const QRectF& grid);
    SLayoutViewItem toViewEntry() const;
    void setModality(const QString& modality);
    void fitToGrid(const QRectF& grid);
    void showContextMenu(const QPoint& screenPos);

public slots:
    void changeModality();
    void deleteView();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void geometryChanged() override;

private:
    QPointF snapped(QGraphicsSceneMouseEvent* event) const;

    QString m_label;
    SLayoutViewItem m_entry;
    QPointer<QWidget> m_owner;
    bool m_hovered = false;
};

} // namespace kalvora
