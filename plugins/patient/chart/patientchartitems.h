#pragma once
// The patient charts' own items: ellipse and rectangle annotations, the group
// of one history block, and the proxy that puts a real form widget (push
// button, radio button, check box, combo box, line edit) on a page.

#include "cchartitembox.h"
#include "cchartitemfreedraw.h"

#include <QComboBox>
#include <QGraphicsItemGroup>
#include <QGraphicsProxyWidget>
#include <QMap>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CChartItemEllipseDraw : public CChartItemFreeDraw
{
public:
    enum { eTypeEllipse = QGraphicsItem::UserType + 12 };
    explicit CChartItemEllipseDraw(QGraphicsItem* parent = nullptr);
    QString getTypeName() const override { return QStringLiteral("Ellipse Annotation"); }
    bool hasFrame() const override { return false; }
    // The ellipse inscribed in the scene rectangle becomes the drawing.
    void setEllipse(const QRectF& rect);
};

class CChartItemRectDraw : public CChartItemFreeDraw
{
public:
    enum { eTypeRectangle = QGraphicsItem::UserType + 13 };
    explicit CChartItemRectDraw(QGraphicsItem* parent = nullptr);
    QString getTypeName() const override { return QStringLiteral("Rectangle Annotation"); }
    bool hasFrame() const override { return false; }
    void setRectangle(const QRectF& rect);
};

class CChartItemGroup : public QGraphicsItemGroup, public CChartItemBox
{
public:
    enum { eTypeGroup = QGraphicsItem::UserType + 14 };
    explicit CChartItemGroup(QGraphicsItem* parent = nullptr);

    QString getTypeName() const override { return QStringLiteral("Group"); }
    bool hasFrame() const override { return false; }
    int type() const override { return getType(); }
    void onRectChanged(const QRectF&) override {}

    void setBlockOrigin(const QPointF& origin) { m_ptBlockOrigin = origin; }
    QPointF blockOrigin() const { return m_ptBlockOrigin; }

    QString m_strBlockName;

private:
    QPointF m_ptBlockOrigin;
};

// The combo box of a history block: a flat frame, the text and a small arrow.
class CProxyComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CChartItemWidgetProxy : public QGraphicsProxyWidget, public CChartItemBox
{
    Q_OBJECT
public:
    enum { eTypeWidgetProxy = QGraphicsItem::UserType + 15 };
    enum EWidgetType { eNone = 0, ePushButton = 1, eRadioButton = 2, eCheckBox = 3, eComboBox = 4, eLineEdit = 5 };

    explicit CChartItemWidgetProxy(QGraphicsItem* parent = nullptr);

    QString getTypeName() const override { return QStringLiteral("widget proxy"); }
    bool hasFrame() const override { return false; }
    int type() const override { return getType(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void onRectChanged(const QRectF& rect) override;

    QPushButton* createPushButton(const QString& caption);
    QRadioButton* createRadioButton(const QString& caption);
    QCheckBox* createCheckBox(const QString& caption);
    CProxyComboBox* createComboBox();
    QLineEdit* createLineEdit();
    void setWidgetFont(const QString& family, int pixelSize);

    // The strokes starting inside the block are removed and its date label set to today.
    void clearSignature();
    void collectToothCodes(QMap<int, bool>& selection) const;
    void applyToothCodes(const QMap<int, bool>& selection);

    int m_nWidgetType = eNone;
    QString m_strName;

    // Seam of the "+" button: opens the tooth code dialog, true when accepted.
    using FToothCodeDialog = std::function<bool(QMap<int, bool>& codes, QWidget* parent)>;
    static void setToothCodeDialog(FToothCodeDialog dialog);

public slots:
    void slotModified();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    CChartItemGroup* group() const;
    void adopt(QWidget* widget, int type);
};
