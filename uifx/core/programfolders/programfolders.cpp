#include "programfolders.h"

#include <QFileInfo>

namespace kalvora {

namespace {

QString joined(const QString& base, const char* relative)
{
    return QFileInfo(QStringLiteral("%1/%2").arg(base, QLatin1String(relative))).absoluteFilePath();
}

} // namespace

QString getChartsFolder()
{
    return joined(getAppDataLocation(), "Charts");
}

QString getConsultFolder()
{
    return joined(getAppDataLocation(), "Consult");
}

QString getConsultLayoutFolder()
{
    return joined(getAppDataLocation(), "Layouts/Consult");
}

QString getCustomViewerLayoutFolder()
{
    return joined(getAppDataLocation(), "Layouts/Viewer/Custom");
}

QString getCustomLayoutFolder()
{
    return getCustomViewerLayoutFolder();
}

QString getViewerLayoutFolder()
{
    return joined(getAppDataLocation(), "Layouts/Viewer");
}

QString getUserSettingsFolder()
{
    return getAppSettingsFolder();
}

QString getInstallFolder()
{
    return joined(getAppDir(), "../");
}

QString getDataFolder()
{
    return joined(getAppDir(), "../data");
}

QString getFaceDataFolder()
{
    return joined(getAppDir(), "../data/fg");
}

QString getHelpManualPath()
{
    return joined(getAppDir(), "../resource/document/help/Kalvora_User Manual_Eng.chm");
}

QString getPluginFolder()
{
    return joined(getAppDir(), "../plugin");
}

QString getResourceFolder()
{
    return joined(getAppDir(), "../resource");
}

QString getSampleDataFolder()
{
    return joined(getAppDir(), "../data/sample");
}

QString getThemeFolder()
{
    return joined(getResourceFolder(), "theme");
}

} // namespace kalvora
