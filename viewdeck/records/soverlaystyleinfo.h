#pragma once
#include "viewdeck_global.h"

#include <QMetaType>
#include <QString>
#include <QVector>

namespace viewdeck {

// Line look of an overlay in one status.
struct SOverlayLineStyle
{
    int penStyle = 1;
    QString strColor = QStringLiteral("#33dbff");
    float alpha = 1.0f;
    float width = 2.0f;
};

// Label look of an overlay in one status.
struct SOverlayLabelStyle
{
    int fontSize = 12;
    QString strColor = QStringLiteral("#000000");
    float alpha = 0.0f;
    QString strStyleColor = QStringLiteral("#000000");
};

// An overlay's look in its four statuses, indexed 0 disabled, 1 normal,
// 2 hover, 3 selected.
struct VIEWDECK_EXPORT SOverlayStyleInfo
{
    static constexpr int StatusCount = 4;

    SOverlayStyleInfo();

    QVector<SOverlayLineStyle> lineStyles;
    QVector<SOverlayLabelStyle> labelStyles;
};

} // namespace viewdeck

Q_DECLARE_METATYPE(viewdeck::SOverlayStyleInfo)
