/*
 * Shows the start-up image with one status line: setMessage stores the text and repaints, which
 * leads back to drawContents.
 */
#include "splash/csplashscreen.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

CSplashScreen::CSplashScreen(const QString& imagePath)
    : QSplashScreen(QPixmap())
    , m_strMessage(QStringLiteral("Initialize module..."))
{
    const QPixmap image(imagePath);
    // An unreadable image leaves the empty pixmap in place.
    if (!image.isNull())
        setPixmap(image);
}

void CSplashScreen::setMessage(const QString& message)
{
    m_strMessage = message;
    // Painted here and now; QSplashScreen::repaint would also run the event loop.
    QWidget::repaint();
}

void CSplashScreen::drawContents(QPainter* painter)
{
    painter->setPen(QColor(QStringLiteral("#8c9d99")));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    painter->setFont(font);
    painter->save();
    // The point is the left end of the text's baseline.
    painter->drawText(QPoint(90, 186), m_strMessage);
    painter->restore();
}
