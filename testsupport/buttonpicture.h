#pragma once
// The picture of a button as the skin draws it: the built "natural" skin
// loaded as the program loads it, and a grab of the button measured against
// the button's own ground.

#include "ctestenvironment.h"

#include <QAbstractButton>
#include <QWidget>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QResource>
#include <QTest>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ktest {

// The built skin's style sheet, with its resource file registered; empty when it is not built.
inline QString naturalSkin()
{
    const QString folder = CTestEnvironment::buildDir() + QStringLiteral("/resource/theme/natural/");
    static const bool registered = QResource::registerResource(folder + QStringLiteral("skin.rcc"));
    QFile qss(folder + QStringLiteral("skin.qss"));
    if (!registered || !qss.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(qss.readAll());
}

// Gives `window` the name and the skin of the program's main window, so that
// what is made inside it is styled as in the program; false when the skin is
// not built.
inline bool dressAsMainWindow(QWidget* window)
{
    const QString skin = naturalSkin();
    if (skin.isEmpty())
        return false;
    window->setObjectName(QStringLiteral("CKalvoraMainWindow"));
    window->setStyleSheet(skin);
    return true;
}

inline double relativeLuminance(QRgb c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

inline double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of `area` have: the ground a picture or text lies on.
inline QRgb commonestColour(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    int best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best) {
            best = it.value();
            ground = it.key();
        }
    return ground;
}

struct SButtonPicture {
    QImage grab;      // the icon's square, centred in the button
    QRgb ground = 0;  // the commonest colour of the button's face
    int readable = 0; // pixels of the square at 3:1 or more against the ground
};

// Grabs the button as it is now (state, skin) and measures the square of its
// icon size in its middle, where an icon-only button draws its picture.
inline SButtonPicture measureButtonPicture(QAbstractButton* button)
{
    SButtonPicture out;
    // Through the window, so that a button without a ground of its own shows its parent's.
    QWidget* window = button->window();
    const QRect where(button->mapTo(window, QPoint(0, 0)), button->size());
    const QImage whole = window->grab(where).toImage().convertToFormat(QImage::Format_RGB32);
    out.ground = commonestColour(whole, whole.rect().adjusted(4, 4, -4, -4));
    QRect square(QPoint(0, 0), button->iconSize().boundedTo(whole.size()));
    square.moveCenter(whole.rect().center());
    out.grab = whole.copy(square);
    for (int y = 0; y < out.grab.height(); ++y)
        for (int x = 0; x < out.grab.width(); ++x)
            out.readable += contrastRatio(out.grab.pixel(x, y), out.ground) >= 3.0;
    return out;
}

// Measures the button in each state the skin draws (normal, hover, pressed,
// checked when checkable, disabled) and returns what falls short: fewer than
// `enough` pixels at 3:1 against the normal ground, a state that keeps less
// than 40 % of that against its own ground (a light accent and the soft edges
// of thin lines may fade, not the drawing), or a state whose ground stays the
// normal one (so the state was not drawn). Empty when all is well.
inline QString pictureFaultInStates(QAbstractButton* button, int enough, SButtonPicture* normalOut = nullptr)
{
    struct SState {
        const char* name = nullptr;
        std::function<void(bool)> set;
    };
    const SState states[] = {
        {"normal", [](bool) {}},
        {"hover",
         [button](bool on) {
             QWidget* window = button->window();
             if (on)
                 QTest::mouseMove(button, button->rect().center());
             else
                 QTest::mouseMove(window, window->rect().bottomRight() - QPoint(1, 1));
         }},
        {"pressed", [button](bool on) { button->setDown(on); }},
        {"checked", [button](bool on) { button->setChecked(on); }},
        {"disabled", [button](bool on) { button->setEnabled(!on); }},
    };
    // Hover comes from the pointer, which the window system moves only over an exposed window.
    if (!QTest::qWaitForWindowExposed(button->window()))
        return QStringLiteral("the window is not shown");
    QStringList faults;
    SButtonPicture normal;
    for (const SState& state : states) {
        const QLatin1String name(state.name);
        if (name == QLatin1String("checked") && !button->isCheckable())
            continue;
        state.set(true);
        const SButtonPicture shown = measureButtonPicture(button);
        state.set(false);
        if (name == QLatin1String("normal"))
            normal = shown;
        else if (name != QLatin1String("disabled") && shown.ground == normal.ground)
            faults << QStringLiteral("%1: the ground stays %2").arg(name, QColor(shown.ground).name());
        const int needed = name == QLatin1String("normal") ? enough : std::max(enough / 2, normal.readable * 4 / 10);
        if (shown.readable < needed)
            faults << QStringLiteral("%1: %2 pixels at 3:1 on %3, %4 needed")
                          .arg(name)
                          .arg(shown.readable)
                          .arg(QColor(shown.ground).name())
                          .arg(needed);
    }
    if (normalOut)
        *normalOut = normal;
    return faults.join(QStringLiteral("; "));
}

// Share of pixels in which two grabs of the same size differ visibly.
inline double differingShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            differ += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 96;
        }
    return double(differ) / (a.width() * a.height());
}

} // namespace ktest
