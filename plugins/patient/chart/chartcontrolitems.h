/*
 * Each item wraps a few standard controls behind signals and setters, so its owner need not deal
 * with combo box rows or button states. The owner connects to the signals, applies the changes
 * itself, and on a new selection calls setControlsEnabled first and then the attribute setter,
 * because the setters refine the enabled state for labels.
 */
#pragma once
// The chart editor's control-panel items: text font, paragraph, box
// property, item insertion, treatment item insertion and the treatment
// category setting. They report the user's choices by signals and show the
// attributes of the selected chart item; they never touch the chart.

#include "chartattributes.h"
#include "cuifxcontrolpanelitem.h"
#include "linepickers.h"
#include "uifxtypes.h"

#include <QPointer>

// Only pointers to these classes appear below, so forward declarations are enough. The picker
// classes come from an include, as QPointer members need the complete type when they are used.
class CColorButton;


class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;

class CControlitemChartFont : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemChartFont(QWidget* parent = nullptr);
    // Shows the attributes without emitting signals. For a label the font family is locked, while
    // size, style and colours are left as they are.
    void setTextAttribute(const SChartTextAttribute& attribute, bool isLabel);
    void setControlsEnabled(bool enabled);

    // These accessors hand out controls that stay owned by their Qt parent; do not delete them.
    // Changes made through them are not blocked: a new index in sizeBox() emits
    // signalTextFontSize.
    QFontComboBox* familyBox() const { return m_pFamily; }
    QComboBox* sizeBox() const { return m_pSize; }
    // The index runs from 0 to 3 for bold, italic, underline and strikeout, and is not checked.
    QPushButton* styleButton(int index) const { return m_pStyle[index]; }
    CColorButton* highlightButton() const { return m_pHighlight; }
    CColorButton* colorButton() const { return m_pColor; }

signals:
    void signalTextFontFamily(QString family);
    void signalTextFontSize(VDOUBLE size);
    void signalTextBold(VBOOL bSet);
    void signalTextItalic(VBOOL bSet);
    void signalTextUnderline(VBOOL bSet);
    void signalTextStrikeOut(VBOOL bSet);
    void signalTextForegroundColor(QColor color);
    void signalTextBackgroundColor(QColor color);

private:
    QFontComboBox* m_pFamily = nullptr;
    QComboBox* m_pSize = nullptr;
    QPushButton* m_pStyle[4] = {};
    CColorButton* m_pHighlight = nullptr;
    CColorButton* m_pColor = nullptr;
};

class CControlitemParagraph : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemParagraph(QWidget* parent = nullptr);
    // Shows alignment and line spacing without emitting signals. For a label it also locks the
    // spacing and list controls, provided the panel is enabled.
    void setParagraphAttribute(const SChartParaAttribute& attribute, bool isLabel);
    void setControlsEnabled(bool enabled);

    // The index runs from 0 to 3 for left, center, right and justify, and is not checked.
    QPushButton* alignButton(int index) const { return m_pAlign[index]; }
    QComboBox* spacingBox() const { return m_pSpacing; }
    QComboBox* bulletsBox() const { return m_pBullets; }
    QComboBox* numberingBox() const { return m_pNumbering; }

signals:
    void signalControlLineSpacing(double spacing);
    // Serves both bullets and numbering. Style 0 means no list and the styles in use are negative;
    // the prefix is sent empty, and only numbering fills the suffix.
    void signalControlLineStyle(int nLineStyle, QString strPrefix, QString strSuffix);
    void signalTextAlignment(Qt::Alignment eAlignment);
    void signalControlDecrease();
    void signalControlIncrease();

private:
    QPushButton* m_pAlign[4] = {};
    QPushButton* m_pDecrease = nullptr;
    QPushButton* m_pIncrease = nullptr;
    QComboBox* m_pSpacing = nullptr;
    QComboBox* m_pBullets = nullptr;
    QComboBox* m_pNumbering = nullptr;
};

class CControlitemBoxProperty : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemBoxProperty(QWidget* parent = nullptr);
    void setBoxAttribute(const SChartBoxAttribute& attribute);
    void setControlsEnabled(bool enabled);

    CColorButton* fillButton() const { return m_pFill; }
    CColorButton* lineColorButton() const { return m_pLineColor; }
    QPushButton* thicknessButton() const { return m_pThickness; }
    QPushButton* lineTypeButton() const { return m_pLineType; }
    // The picker open over its button, if any.
    CLineThicknessComboBox* thicknessPicker() const { return m_pThicknessPicker; }
    CLineTypeComboBox* lineTypePicker() const { return m_pLineTypePicker; }

signals:
    void signalBoxBackground(QColor color);
    void signalBoxLineColor(QColor color);
    // Carries one of the picker's steps, from 0.0 to 7.0.
    void signalBoxLineThickness(VDOUBLE dThick);
    // Carries the picker row, from 0 to 5.
    void signalBoxLineType(VINT nLineType);

public slots:
    void slotLineThick();
    void slotLineType();

private:
    CColorButton* m_pFill = nullptr;
    CColorButton* m_pLineColor = nullptr;
    QPushButton* m_pThickness = nullptr;
    QPushButton* m_pLineType = nullptr;
    // QPointer turns null when the picker is destroyed after a choice, so the accessors do not
    // return a dangling pointer.
    QPointer<CLineThicknessComboBox> m_pThicknessPicker;
    QPointer<CLineTypeComboBox> m_pLineTypePicker;
    // The last thickness and line type loaded or chosen. The pickers preselect them, and the
    // defaults apply until setBoxAttribute is called.
    double m_dThickness = 1.0;
    int m_nLineType = Qt::SolidLine;
};

class CControlitemChartItem : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemChartItem(QWidget* parent = nullptr);
signals:
    // These carry no data; the receiver decides what to insert and where.
    void signalLabel();
    void signalTextBox();
    void signalImageBox();
};

class CControlitemTreatmentItem : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemTreatmentItem(QWidget* parent = nullptr);
signals:
    void signalToothCode();
    void signalTreatmentCategory();
};

class CControlitemTreatmentSetting : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemTreatmentSetting(QWidget* parent = nullptr);
    QPushButton* settingButton() const { return m_pButton; }
public slots:
    // Returns only after the dialog has been closed.
    void slotTreatmentSetting();

private:
    QPushButton* m_pButton = nullptr;
};
