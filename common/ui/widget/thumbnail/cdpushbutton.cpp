/*
 * Shortens the text at paint time only, so fullText() keeps the whole string while isElided()
 * tells what the last paint showed.
 */
#include "cdpushbutton.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

CDPushButton::CDPushButton(QWidget* parent)
    : QPushButton(parent)
{
}

void CDPushButton::setFullText(const QString& text)
{
    m_fullText = text;
    update();
}

void CDPushButton::paintEvent(QPaintEvent*)
{
    // Worked out anew on each paint so that it follows the width: a 200 px button leaves 180 px
    // for the text.
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, qRound(width() * 0.9));
    m_elided = shown != m_fullText;
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shown;
    painter.drawControl(QStyle::CE_PushButton, option);
}

void CDPushButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPushButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
