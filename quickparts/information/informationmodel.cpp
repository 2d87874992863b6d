/*
 * Holds the text and look of a box as plain values and tells listeners when one changes. Each
 * setter returns early on an unchanged value and otherwise stores first and emits second. A
 * receiver that calls the getter thus sees the new value, and two objects connected to each other
 * stop after one round. No value is checked for range or form.
 */
#include "information/informationmodel.h"

#include "fuzzy.h"

InformationModel::InformationModel(QObject* parent)
    : QObject(parent)
{
}

// Fills the fields directly, so the copy emits no change signal. Alignment and colour stay at
// their defaults in the copy, left alignment and an empty string, whatever this object holds. A
// field added to the class is not copied until it gets a line here.
InformationModel* InformationModel::clone(QObject* parent) const
{
    auto* copy = new InformationModel(parent);
    copy->m_text = m_text;
    copy->m_fontFamily = m_fontFamily;
    copy->m_fontSize = m_fontSize;
    copy->m_visible = m_visible;
    copy->m_textStyle = m_textStyle;
    copy->m_textStyleColor = m_textStyleColor;
    copy->m_backgroundColor = m_backgroundColor;
    copy->m_borderColor = m_borderColor;
    copy->m_borderWidth = m_borderWidth;
    copy->m_textBold = m_textBold;
    return copy;
}

void InformationModel::setFontSize(double fontSize)
{
    // Compared through sameDouble rather than ==; a value it takes as equal is not stored either,
    // and m_fontSize keeps the old one.
    if (Quickparts::sameDouble(m_fontSize, fontSize))
        return;
    m_fontSize = fontSize;
    emit fontSizeChanged(fontSize);
}

void InformationModel::setText(QString value)
{
    if (m_text == value)
        return;
    m_text = value;
    emit textChanged(value);
}

void InformationModel::setFontFamily(QString value)
{
    if (m_fontFamily == value)
        return;
    m_fontFamily = value;
    emit fontFamilyChanged(value);
}

void InformationModel::setVisible(bool value)
{
    if (m_visible == value)
        return;
    m_visible = value;
    emit visibleChanged(value);
}

void InformationModel::setHorizontalAlignment(Qt::Alignment value)
{
    if (m_horizontalAlignment == value)
        return;
    m_horizontalAlignment = value;
    emit horizontalAlignmentChanged(value);
}

void InformationModel::setColor(QString value)
{
    if (m_color == value)
        return;
    m_color = value;
    emit colorChanged(value);
}

void InformationModel::setTextStyle(int value)
{
    if (m_textStyle == value)
        return;
    m_textStyle = value;
    emit textStyleChanged(value);
}

void InformationModel::setTextStyleColor(QString value)
{
    if (m_textStyleColor == value)
        return;
    m_textStyleColor = value;
    emit textStyleColorChanged(value);
}

void InformationModel::setBackgroundColor(QString value)
{
    if (m_backgroundColor == value)
        return;
    m_backgroundColor = value;
    emit textBackgroundColorChanged(value);
}

void InformationModel::setBorderColor(QString value)
{
    if (m_borderColor == value)
        return;
    m_borderColor = value;
    emit borderColorChanged(value);
}

void InformationModel::setBorderWidth(int value)
{
    if (m_borderWidth == value)
        return;
    m_borderWidth = value;
    emit borderWidthChanged(value);
}

void InformationModel::setTextBold(bool value)
{
    if (m_textBold == value)
        return;
    m_textBold = value;
    emit textBoldChanged(value);
}
