#include "cuifxpopupbackground.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>
#include <QWidget>

namespace {

QColor opaqueWindowColour(const QWidget* popup)
{
    QColor colour = popup->palette().color(QPalette::Window);
    // A skin may make the window colour transparent ("background: transparent"):
    // take the application's window colour then, which is opaque.
    if (colour.alpha() < 255)
        colour = QGuiApplication::palette().color(QPalette::Window);
    colour.setAlpha(255);
    return colour;
}

QPainterPath roundedPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, CUIFXPopupBackground::kRadius, CUIFXPopupBackground::kRadius);
    return path;
}

} // namespace

CUIFXPopupBackground::CUIFXPopupBackground(QWidget* popup)
    : QObject(popup)
    , m_pPopup(popup)
{
    popup->installEventFilter(this);
    updateMask();
}

CUIFXPopupBackground* CUIFXPopupBackground::install(QWidget* popup)
{
    if (!popup)
        return nullptr;
    if (auto* existing = popup->findChild<CUIFXPopupBackground*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new CUIFXPopupBackground(popup); // a child of the pop-up
}

void CUIFXPopupBackground::paint(QWidget* popup, QPainter* painter)
{
    if (!popup || !painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(opaqueWindowColour(popup));
    painter->drawPath(roundedPath(QRectF(popup->rect())));
    painter->restore();
}

void CUIFXPopupBackground::updateMask()
{
    // The mask keeps the corners outside the rounded shape off the screen,
    // where a missing compositor would show them black.
    const QPolygon outline = roundedPath(QRectF(m_pPopup->rect())).toFillPolygon().toPolygon();
    m_pPopup->setMask(QRegion(outline));
}

bool CUIFXPopupBackground::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPopup) {
        if (event->type() == QEvent::Paint) {
            // Runs inside the pop-up's paint event, before its own handler.
            QPainter painter(m_pPopup);
            paint(m_pPopup, &painter);
        } else if (event->type() == QEvent::Resize) {
            updateMask();
        }
    }
    return QObject::eventFilter(watched, event);
}
