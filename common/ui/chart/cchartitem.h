#pragma once
// The chart item interface that every object on a chart page carries beside
// its Qt graphics item: box attributes (fill, border), type code, page
// section, and the hooks through which page, view and item kinds cooperate.
// A kind derives first from a Qt graphics item class, then from
// CChartItemBox, so one object is both.

#include "chartattributes.h"

#include <QColor>
#include <QGraphicsItem>
#include <QMetaType>
#include <QPainterPath>
#include <QVariant>

class CChartPage;
class QGraphicsSceneHoverEvent;
class QGraphicsSceneMouseEvent;
class QPainter;
class QStyleOptionGraphicsItem;
class QWidget;

class CChartItem
{
public:
    enum EType {
        eTypeLabel = QGraphicsItem::UserType + 1,
        eTypeTextBox = QGraphicsItem::UserType + 2,
        eTypeImageBox = QGraphicsItem::UserType + 3,
        eTypeTreatmentCategory = QGraphicsItem::UserType + 5,
        eTypeFreeDraw = QGraphicsItem::UserType + 10,
        eTypeLineDraw = QGraphicsItem::UserType + 11,
        eTypeGraph = QGraphicsItem::UserType + 16
    };
    enum ESection { eSectionHeader = 0, eSectionFooter = 1, eSectionBody = 2, eSectionContent = 3 };

    explicit CChartItem(QGraphicsItem* item);
    virtual ~CChartItem();
    CChartItem(const CChartItem&) = delete;
    CChartItem& operator=(const CChartItem&) = delete;

    virtual bool hasFrame() const { return false; }
    virtual bool isTextItem() const { return false; }
    virtual QString getTypeName() const = 0;
    virtual QRectF getTrackerRect() const;
    virtual QPainterPath getTrackerShape() const;
    virtual void paintFrame(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget);
    virtual void trackerMousePress(QGraphicsSceneMouseEvent* event);
    virtual void trackerMouseRelease(QGraphicsSceneMouseEvent* event);
    virtual void trackerMouseMove(QGraphicsSceneMouseEvent* event);
    virtual void trackerHoverMove(QGraphicsSceneHoverEvent* event);
    virtual void trackerHoverEnter(QGraphicsSceneHoverEvent* event);
    virtual void trackerHoverLeave(QGraphicsSceneHoverEvent* event);
    virtual QVariant onItemChange(QGraphicsItem::GraphicsItemChange change, const QVariant& value);
    virtual bool isEmpty() const { return true; }

    void setFillColor(const QColor& color);
    void setFillOpacity(double opacity);
    void setBorderColor(const QColor& color);
    void setBorderOpacity(double opacity);
    void setBorderWidth(double width);
    void setBorderStyle(int style);
    QColor getFillColor() const { return m_fillColor; }
    double getFillOpacity() const { return m_fillOpacity; }
    int getBorderStyle() const { return m_borderStyle; }
    QColor getBorderColor() const { return m_borderColor; }
    double getBorderOpacity() const { return m_borderOpacity; }
    double getBorderWidth() const { return m_borderWidth; }
    SChartBoxAttribute boxAttribute() const;

    void setMovable(bool movable);
    void setSelectable(bool selectable);
    bool isMovable() const { return m_movable; }
    bool isSelectable() const { return m_selectable; }
    void setType(int type);
    int getType() const { return m_type; }
    void setSection(int section) { m_section = section; }
    int getSection() const { return m_section; }
    bool isEditable() const { return m_section == eSectionBody; }

    void notifyModified();
    void applyPenAndBrush(QPainter* painter) const;
    void bringToFront();
    // Below every overlapping item, never above 0.
    void orderDown();
    void setItemVisible(bool visible);
    bool isItemVisible() const { return m_visible; }
    // The page body or a history questionnaire.
    bool isContentItem() const { return m_section == eSectionBody || m_section == eSectionContent; }
    // The patient charts' names of the box attributes.
    QColor backgroundColor() const { return m_fillColor; }
    double backgroundOpacity() const { return m_fillOpacity; }
    QColor lineColor() const { return m_borderColor; }
    double lineOpacity() const { return m_borderOpacity; }
    double lineThickness() const { return m_borderWidth; }
    int lineStyle() const { return m_borderStyle; }

    QGraphicsItem* graphicsItem() const { return m_item; }
    // The page the item lies on, or null.
    CChartPage* chartPage() const;

protected:
    void repaint();

    QColor m_fillColor {QStringLiteral("#ffffff")};
    double m_fillOpacity = 0.0;
    int m_borderStyle = Qt::SolidLine;
    QColor m_borderColor {QStringLiteral("#000000")};
    double m_borderOpacity = 1.0;
    double m_borderWidth = 1.0;
    bool m_movable = false;
    bool m_selectable = false;
    bool m_visible = true;
    int m_type = 0;
    int m_section = eSectionBody;
    QGraphicsItem* m_item = nullptr;
};

Q_DECLARE_METATYPE(CChartItem*)

// The chart item of a graphics item; null for a null item or one that is no chart item.
CChartItem* chartItemFromGraphicsItem(QGraphicsItem* item);

// Template texts: "Center" 4, "Right" 2, "Justify" 8, else 1 (left).
int alignmentFromText(const QString& text);
// "Center" 128, "Bottom" 64, "Baseline" 256, else 32 (top).
int verticalAlignmentFromText(const QString& text);
// The first run of digits as a number; 0 without digits.
int digitsOnly(const QString& text);
