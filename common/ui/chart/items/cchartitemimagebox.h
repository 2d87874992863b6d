#pragma once
// An image on a chart page, scaled into its box with its aspect ratio kept
// and centred.

#include "cchartitembox.h"

#include <QGraphicsPixmapItem>

class CChartItemImageBox : public QGraphicsPixmapItem, public CChartItemBox
{
public:
    explicit CChartItemImageBox(QGraphicsItem* parent = nullptr);

    QString getTypeName() const override;
    bool hasFrame() const override { return true; }
    bool isEmpty() const override { return m_pixmap.isNull(); }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    int type() const override { return getType(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // A path beginning with ":" is a resource; any other goes through the recordset image record.
    void setImagePath(const QString& path);
    void setImage(const QImage& image);
    QString getImagePath() const { return m_imagePath; }
    void fitPixmapToBox();
    void onRectChanged(const QRectF& rect) override;
    void prepareBoxChange() override { prepareGeometryChange(); }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    QString m_imagePath;
    QPixmap m_pixmap;
};
