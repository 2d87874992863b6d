/*
 * Declares a QObject whose properties QML can bind to and C++ can set through the same slots. Each
 * property joins a getter, a setter and a notify signal over one private field. The defaults come
 * from the initialisers at those fields, so an object is usable right after construction with no
 * set-up call. ToastPopupModel extends it with two more properties of the same pattern.
 */
#pragma once
// The text and look of one information box over a view. Colours are kept as
// the strings handed in.

#include "quickparts_global.h"

#include <QObject>
#include <QString>

// The setters are slots, so a signal with a matching argument can be connected straight to them.
// clone is not virtual: called on an object of a derived class, it returns a plain
// InformationModel without the derived fields.
class QUICKPARTS_EXPORT InformationModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(Qt::Alignment horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY horizontalAlignmentChanged)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int textStyle READ textStyle WRITE setTextStyle NOTIFY textStyleChanged)
    Q_PROPERTY(QString textStyleColor READ textStyleColor WRITE setTextStyleColor NOTIFY textStyleColorChanged)
    Q_PROPERTY(QString backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY textBackgroundColorChanged)
    Q_PROPERTY(QString borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(bool textBold READ textBold WRITE setTextBold NOTIFY textBoldChanged)

public:
    explicit InformationModel(QObject* parent = nullptr);

    // Copies everything but the alignment and the colour.
    InformationModel* clone(QObject* parent) const;

    QString text() const { return m_text; }
    QString fontFamily() const { return m_fontFamily; }
    double fontSize() const { return m_fontSize; }
    bool visible() const { return m_visible; }
    Qt::Alignment horizontalAlignment() const { return m_horizontalAlignment; }
    QString color() const { return m_color; }
    int textStyle() const { return m_textStyle; }
    QString textStyleColor() const { return m_textStyleColor; }
    QString backgroundColor() const { return m_backgroundColor; }
    QString borderColor() const { return m_borderColor; }
    int borderWidth() const { return m_borderWidth; }
    bool textBold() const { return m_textBold; }

signals:
    void textChanged(QString text);
    void fontFamilyChanged(QString fontFamily);
    void fontSizeChanged(double fontSize);
    void visibleChanged(bool visible);
    void horizontalAlignmentChanged(Qt::Alignment horizontalAlignment);
    void colorChanged(QString color);
    void textStyleChanged(int style);
    void textStyleColorChanged(QString color);
    // The notify signal of backgroundColor, under a name that differs from the property's; C++
    // connections have to use this one.
    void textBackgroundColorChanged(QString color);
    void borderColorChanged(QString color);
    void borderWidthChanged(int width);
    void textBoldChanged(bool bold);

public slots:
    void setText(QString text);
    void setFontFamily(QString fontFamily);
    void setFontSize(double fontSize);
    void setVisible(bool visible);
    void setHorizontalAlignment(Qt::Alignment horizontalAlignment);
    void setColor(QString color);
    void setTextStyle(int style);
    void setTextStyleColor(QString color);
    void setBackgroundColor(QString color);
    void setBorderColor(QString color);
    void setBorderWidth(int width);
    void setTextBold(bool bold);

private:
    QString m_text;
    QString m_fontFamily = QStringLiteral("Sans");
    double m_fontSize = 12.0;
    bool m_visible = true;
    // Neither this field nor m_color is carried over by clone.
    Qt::Alignment m_horizontalAlignment = Qt::AlignLeft;
    // Empty until setColor is called, so a reader has to cope with a string that names no colour.
    QString m_color;
    // A plain int that is passed on as it is; neither its type nor the setter limits it to known
    // styles.
    int m_textStyle = 1;
    QString m_textStyleColor = QStringLiteral("black");
    // In Qt's #AARRGGBB form the alpha 0x77 is 119 of 255, which makes this black at a little
    // under half opacity.
    QString m_backgroundColor = QStringLiteral("#77000000");
    QString m_borderColor = QStringLiteral("000000");
    int m_borderWidth = 0;
    bool m_textBold = false;
};
