#include "viewdeckrecords.h"

namespace viewdeck {

SOverlayStyleInfo::SOverlayStyleInfo()
    : lineStyles(StatusCount)
    , labelStyles(StatusCount)
{
}

SToastPopupInfo::SToastPopupInfo()
{
    font.setFamily(QStringLiteral("Monospace"));
    font.setPixelSize(14);
    font.setWeight(50);
}

} // namespace viewdeck
