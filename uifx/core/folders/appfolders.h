#pragma once
// The application's folders. Each returns an absolute path and none creates
// its folder. The data folders follow Qt's writable application data location
// (XDG_DATA_HOME/<organisation>/<application> here); the program's sibling
// folders lie beside the program folder.

#include <QString>

namespace kalvora {

// Per-user writable application data location, cached once known.
QString getAppDataLocation();
// The program folder, cached once known.
QString getAppDir();

QString getImagesFolder();      // <app data>/Images
QString getAppSettingsFolder(); // <app data>/Settings
QString getTempFolder();        // <app data>/Temp: the only folder the program wipes
QString getLocaleFolder();      // <program>/../locale
QString getSettingFolder();     // <program>/../setting
QString toolDirectoryPath();    // <program>/../tool

} // namespace kalvora
