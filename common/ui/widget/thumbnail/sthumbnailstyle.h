#pragma once
// Sizes, colours and opacities of thumbnail cells. Every four-value field
// holds one value per cell state: normal, hovered, selected, selected and
// hovered. The default constructor gives the program's standard look; a
// thumbnail widget and its delegate keep their own copy.

#include <QColor>
#include <QString>

#include <array>

struct SThumbnailStyle {
    template <class T>
    using ByState = std::array<T, 4>;

    enum EState { eNormal = 0, eHovered = 1, eSelected = 2, eSelectedHovered = 3 };

    QString label;                      // kept empty; not read by the widgets
    int titleHeight = 30;               // thumbnail widget's title label
    int titleFontSize = 12;
    int spacing = 6;                    // kept free at the right and bottom of a cell
    ByState<QString> frameImage;        // drawn in place of the plain frame when set
    ByState<QColor> backgroundColor {QColor(0xbf, 0xbf, 0xbf), QColor(0xbf, 0xbf, 0xbf),
                                     QColor(0x92, 0xcb, 0xb3), QColor(0x92, 0xcb, 0xb3)};
    int frameWidth = 2;
    ByState<QColor> frameColor {QColor(0x99, 0x99, 0x99), QColor(0x52, 0x80, 0x6d), QColor(0x26, 0x80, 0x5c),
                                QColor(0x29, 0x99, 0x6c)};
    int captionAlignment = 64;          // 128 centred, 32 top, else bottom
    bool captionBold = false;
    bool captionItalic = false;
    int captionHeight = 18;
    int captionFontSize = 12;
    // White text reads at 4.5:1 on each band over any picture: the normal
    // band darkens the picture enough, the others are opaque.
    ByState<QColor> captionBackColor {QColor(0x00, 0x00, 0x00), QColor(0x4b, 0x78, 0x65), QColor(0x26, 0x80, 0x5c),
                                      QColor(0x1f, 0x7a, 0x55)};
    ByState<float> captionBackOpacity {0.7f, 1.0f, 1.0f, 1.0f};
    ByState<QColor> captionTextColor {QColor(Qt::white), QColor(Qt::white), QColor(Qt::white), QColor(Qt::white)};
    ByState<float> captionTextOpacity {1.0f, 1.0f, 1.0f, 1.0f};
};
