#pragma once
#include <QMetaType>
#include <QRectF>
#include <QString>

namespace viewdeck {

// One tile of a layout; rect is normalised to the layout area (0 to 1).
struct STileInfo
{
    QString strAcceptableModality;
    QRectF rect;
};

} // namespace viewdeck

Q_DECLARE_METATYPE(viewdeck::STileInfo)
