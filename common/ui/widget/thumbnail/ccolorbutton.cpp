/*
 * Shows a colour as a patch on a push button and lets a click change it through a dialog. Only an
 * accepted dialog emits signalColorChanged; setColor and setColorName just repaint.
 */
#include "ccolorbutton.h"

#include <QColorDialog>
#include <QPaintEvent>
#include <QPainter>

CColorButton::CColorButton(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &CColorButton::slotColorPicker);
}

void CColorButton::setColor(const QColor& color)
{
    // Compares the "#rrggbb" names, so alpha plays no part in whether a colour counts as new.
    if (color.name().compare(m_color.name(), Qt::CaseInsensitive) == 0)
        return;
    m_color = color;
    update();
}

void CColorButton::setColorName(const QString& name)
{
    setColor(QColor(name));
}

void CColorButton::setMargins(const QMargins& margins)
{
    m_margins = margins;
    update();
}

void CColorButton::slotColorPicker()
{
    QColorDialog dialog(m_color, this);
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowStaysOnTopHint);
    if (dialog.exec() != QDialog::Accepted)
        return;
    setColor(dialog.currentColor());
    emit signalColorChanged();
}

void CColorButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect patch = rect().marginsRemoved(m_margins);
    painter.fillRect(patch, m_color);
    // Framed in the button's text colour, so that a colour like the button's own still shows.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // A one-pixel pen draws one pixel beyond the given width and height: a patch 20 wide needs 19
    // to keep its frame inside.
    painter.drawRect(patch.adjusted(0, 0, -1, -1));
}
