#pragma once
// One overlay text box and the model of all labels of a host item. The
// host's QML draws a delegate per label, upright and at screen size, and
// writes back the box it occupies (screenRect).

#include "quickparts_global.h"

#include <QAbstractListModel>
#include <QColor>
#include <QMetaObject>
#include <QRectF>
#include <QVector2D>

class QQuickItem;

namespace Overlays {

class QUICKPARTS_EXPORT Label : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(bool nameEnable READ nameEnable WRITE setNameEnable NOTIFY nameEnableChanged)
    Q_PROPERTY(QVector2D position READ position NOTIFY positionChanged)
    // The position's coordinates as plain numbers: QML reads them without a
    // value wrapper per read, which a drag does for every label it moves.
    Q_PROPERTY(qreal positionX READ positionX NOTIFY positionChanged)
    Q_PROPERTY(qreal positionY READ positionY NOTIFY positionChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
    Q_PROPERTY(QColor fillColor READ fillColor NOTIFY fillColorChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY borderColorChanged)
    Q_PROPERTY(int borderWidth READ borderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(float rotation READ rotation WRITE setRotation NOTIFY rotationChanged)
    Q_PROPERTY(QRectF screenRect READ screenRect WRITE setScreenRect NOTIFY screenRectChanged)
    Q_PROPERTY(float fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(bool editable READ editable WRITE setEditable NOTIFY editableChanged)
    Q_PROPERTY(int textStyle READ textStyle WRITE setTextStyle NOTIFY textStyleChanged)
    Q_PROPERTY(QColor textStyleColor READ textStyleColor WRITE setTextStyleColor NOTIFY textStyleColorChanged)
    Q_PROPERTY(bool bold READ bold WRITE setBold NOTIFY boldChanged)
    Q_PROPERTY(bool backed READ backed WRITE setBacked NOTIFY backedChanged)
    Q_PROPERTY(QColor backingColor READ backingColor NOTIFY colorChanged)
public:
    explicit Label(QObject* parent = nullptr);

    bool visible() const { return m_visible; }
    bool readOnly() const { return m_readOnly; }
    QString text() const { return m_text; }
    QString name() const { return m_name; }
    bool nameEnable() const { return m_nameEnable; }
    QVector2D position() const { return m_position; }
    qreal positionX() const { return qreal(m_position.x()); }
    qreal positionY() const { return qreal(m_position.y()); }
    QColor color() const { return m_color; }
    QColor fillColor() const { return m_fillColor; }
    QColor borderColor() const { return m_borderColor; }
    QRectF screenRect() const { return m_screenRect; }
    int borderWidth() const { return m_borderWidth; }
    float rotation() const { return m_rotation; }
    float fontSize() const { return m_fontSize; }
    bool editable() const { return m_editable; }
    int textStyle() const { return m_textStyle; }
    QColor textStyleColor() const { return m_textStyleColor; }
    bool bold() const { return m_bold; }
    // A value text drawn on a picture stands on a plate of its own, whatever
    // the picture shows under it.
    bool backed() const { return m_backed; }
    // White or black, whichever stands further from the text's colour.
    QColor backingColor() const;
    // The text area inside the delegate's paddings.
    QRectF paddedRect() const;

    void setVisible(bool visible);
    void setReadOnly(bool readOnly);
    Q_INVOKABLE void setText(const QString& text);
    void setName(const QString& name);
    void setNameEnable(bool enable);
    void setPosition(const QVector2D& position);
    void setColor(const QColor& color);
    void setFillColor(const QColor& color);
    void setBorderColor(const QColor& color);
    void setScreenRect(const QRectF& rect);
    // The delegate's box: its rectangle and turn are written back here now
    // and whenever it moves or changes size.
    Q_INVOKABLE void followBox(QQuickItem* box);
    void setBorderWidth(int width);
    void setRotation(float rotation);
    void setFontSize(float size);
    void setEditable(bool editable);
    void setTextStyle(int style);
    void setTextStyleColor(const QColor& color);
    void setBold(bool bold);
    void setBacked(bool backed);
    // Kept for the QML side; changes nothing.
    Q_INVOKABLE void setLabelRePos(QPointF position);

signals:
    void visibleChanged(bool visible);
    void readOnlyChanged(bool bReadOnly);
    void textChanged(QString text);
    void nameChanged(QString name);
    void nameEnableChanged(bool nameEnable);
    void positionChanged(QVector2D position);
    void colorChanged(QColor color);
    void fillColorChanged(QColor fillColor);
    void borderColorChanged(QColor borderColor);
    void borderWidthChanged(int borderWidth);
    void rotationChanged(float rotation);
    void screenRectChanged(QRectF screenRect);
    void fontSizeChanged(float fontSize);
    void editableChanged(bool editable);
    void textStyleChanged(int textStyle);
    void textStyleColorChanged(QColor color);
    void boldChanged(bool bold);
    void backedChanged(bool backed);

private:
    bool m_visible = true;
    bool m_readOnly = true;
    QString m_text;
    QString m_name;
    bool m_nameEnable = false;
    QVector2D m_position;
    QColor m_color;
    QColor m_fillColor{0, 0, 0, 0};
    QColor m_borderColor{0, 0, 0, 0};
    QRectF m_screenRect{0, 0, 0, 0};
    int m_borderWidth = 0;
    float m_rotation = 0.0f;
    float m_fontSize = 12.0f;
    bool m_editable = false;
    int m_textStyle = 0;
    QColor m_textStyleColor{0, 0, 0, 1};
    bool m_bold = false;
    bool m_backed = false;
    QVector<QMetaObject::Connection> m_boxConnections;
};

// The labels of all painters of one host; it does not own them.
class QUICKPARTS_EXPORT LabelsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int LabelRole = 256;

    explicit LabelsModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    const QVector<Label*>& labels() const { return m_labels; }

public slots:
    void add(Overlays::Label* label);
    void remove(Overlays::Label* label);
    void clear();

private:
    QVector<Label*> m_labels;
};

} // namespace Overlays

