#pragma once
// A text box on a chart page. Not editing (the start): the tracker moves and
// resizes it and format setters apply to the whole text. A double click
// starts editing: the text editor takes the keys, the tracker rests and the
// box grows with the text; deselecting ends it.

#include "cchartitembox.h"

#include <QGraphicsTextItem>

class QTextCursor;

class CChartItemTextBox : public QGraphicsTextItem, public CChartItemBox
{
    Q_OBJECT
public:
    explicit CChartItemTextBox(QGraphicsItem* parent = nullptr);

    QString getTypeName() const override;
    bool hasFrame() const override { return true; }
    bool isTextItem() const override { return true; }
    bool isEmpty() const override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    int type() const override { return getType(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    bool isEditing() const { return textInteractionFlags() != Qt::NoTextInteraction; }
    void setAlignment(int alignment);
    int getAlignment() const { return m_alignment; }
    void setBold(bool bold);
    void setItalic(bool italic);
    void setUnderline(bool underline);
    void setFontFamily(const QString& family);
    void setFontPointSize(double size);
    void setTextColor(const QColor& color);
    void setTextBackgroundColor(const QColor& color);
    void setTextStrikeOut(bool strikeOut);
    // Proportional line height of factor x 100.
    void setLineSpacing(double factor);
    // One indent step more or less, never below 0; a list's own indent inside a list.
    void changeIndent(bool increase);
    void setListFormat(int style, const QString& prefix, const QString& suffix);
    int alignment() const { return m_alignment; }
    QString html() const { return toHtml(); }
    bool getTextAttr(SChartTextAttribute& attribute) const;
    bool getParaAttr(SChartParaAttribute& attribute) const;
    void reportAttributes();
    QString getFontFamily() const;
    double getFontPointSize() const;
    bool fitHeightToText();
    void onRectChanged(const QRectF& rect) override;
    void prepareBoxChange() override { prepareGeometryChange(); }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    // The cursor the setters work on: the selection while editing, else the whole text.
    QTextCursor formatCursor() const;
    void handBackCursor(const QTextCursor& cursor);
    // True when a key other than the exempt ones must be refused.
    bool overflowsPage() const;

    int m_alignment = Qt::AlignLeft | Qt::AlignTop;
};
