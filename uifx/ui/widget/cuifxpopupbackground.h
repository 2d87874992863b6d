#pragma once
// Opaque rounded background for frameless translucent pop-ups.
//
// A translucent window starts fully transparent; with no compositor (Xvfb,
// many X11 desktops) that shows as black, and with no skin the default text
// is black too. Installed on a pop-up, this paints the pop-up's window colour
// (always opaque) as a rounded rectangle before the pop-up's own paint
// handler lets the style draw its panel, and cuts the corners outside it, so
// the pop-up reads the same with or without a skin or a compositor.

#include <QObject>

class QPainter;
class QWidget;

class CUIFXPopupBackground : public QObject
{
    Q_OBJECT
public:
    // Corner radius in pixels; skins give pop-ups the same border radius.
    static constexpr int kRadius = 6;

    // Installs the background on the pop-up; it is a child of the pop-up.
    static CUIFXPopupBackground* install(QWidget* popup);

    // Paints the background of a pop-up onto the painter.
    static void paint(QWidget* popup, QPainter* painter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CUIFXPopupBackground(QWidget* popup);
    void updateMask();

    QWidget* m_pPopup = nullptr;
};
