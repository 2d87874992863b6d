#pragma once
// The dental chart on a treatment chart page: 52 teeth from built-in
// outlines with an occlusion diagram under each upper and over each lower
// permanent tooth; what the code map marks is drawn teal. The picture keeps
// its proportions and is centred in the box.

#include "cchartitembox.h"

#include <QGraphicsPathItem>
#include <QList>
#include <QMap>
#include <QVector>

class CChartItemToothCode : public QGraphicsPathItem, public CChartItemBox
{
public:
    enum { eTypeToothCode = QGraphicsItem::UserType + 4 };

    explicit CChartItemToothCode(QGraphicsItem* parent = nullptr);

    QString getTypeName() const override { return QStringLiteral("Tooth Code"); }
    bool hasFrame() const override { return true; }
    bool isEmpty() const override { return true; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    int type() const override { return getType(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void onRectChanged(const QRectF& rect) override;
    void prepareBoxChange() override { prepareGeometryChange(); }

    void setCodeChecked(int code, bool checked);
    // The marked codes, ascending.
    QVector<int> selectedCodes() const;
    void updateTransform();
    void rectChanged();

    double scaleFactor() const { return m_dScale; }
    QPointF offset() const { return {m_dOffsetX, m_dOffsetY}; }

    // code -> outlines: a tooth's roots first and its crown last; one per occlusion code.
    static const QMap<int, QList<QPainterPath>>& outlines();
    // The bounding rectangle of the tooth outlines (without the occlusion diagrams).
    static QRectF outlineRect();

    QMap<int, bool> m_mapSelectedCode;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    static void buildOutlines();

    double m_dScale = 1.0;
    double m_dOffsetX = 0;
    double m_dOffsetY = 0;

    static QMap<int, QList<QPainterPath>> s_mapOutline;
    static QRectF s_rectOutline;
};
