#pragma once
// The main program's fixed folders and files beyond the shared ones of
// appfolders.h (images, temp, locale, setting and tool folders, and the two
// bases). Each returns an absolute path; none creates its folder.

#include "appfolders.h"

#include <QString>

namespace kalvora {

// Below the per-user application data location.
QString getChartsFolder();             // Charts
QString getConsultFolder();            // Consult
QString getConsultLayoutFolder();      // Layouts/Consult
QString getCustomViewerLayoutFolder(); // Layouts/Viewer/Custom
QString getCustomLayoutFolder();       // the same folder, as the layout files name it
QString getViewerLayoutFolder();       // Layouts/Viewer
QString getUserSettingsFolder();       // Settings

// Beside the program folder.
QString getInstallFolder();    // ../
QString getDataFolder();       // ../data
QString getFaceDataFolder();   // ../data/fg
QString getHelpManualPath();   // ../resource/document/help/Kalvora_User Manual_Eng.chm
QString getPluginFolder();     // ../plugin
QString getResourceFolder();   // ../resource
QString getSampleDataFolder(); // ../data/sample
QString getThemeFolder();      // the resource folder's "theme"

} // namespace kalvora
