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

namespace {

// Signals carry the records under their unqualified names too, so that
// connections by signature text and queued arguments find them.
template <class T> void registerRecord(const char* name)
{
    qRegisterMetaType<T>();
    qRegisterMetaType<T>(name);
}

void registerRecords()
{
    using namespace viewdeck;
    registerRecord<SImageFileInfo>("SImageFileInfo");
    registerRecord<SMeshFileInfo>("SMeshFileInfo");
    registerRecord<SMouseEventData>("SMouseEventData");
    registerRecord<SOverlayInfo>("SOverlayInfo");
    registerRecord<SOverlayStyleInfo>("SOverlayStyleInfo");
    registerRecord<STileInfo>("STileInfo");
    registerRecord<SToastPopupInfo>("SToastPopupInfo");
    // The landmark signals of the 2D controller carry the button.
    qRegisterMetaType<Qt::MouseButton>("Qt::MouseButton");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerRecords)
