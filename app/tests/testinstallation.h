#pragma once
// What an installation's set-up leaves in a test's own program folder: the
// setting files of a new installation, the OAuth2 client the imaging server
// stand-in knows and, on request, the built plug-ins.

#include "appfolders.h"
#include "login/authclientconfig.h"
#include "programfolders.h"
#include "settingfile.h"
#include "settings/csettingdata.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace apptest {

// Empty on success, else what could not be made.
inline QString installNewInstallation(const QString& pluginSourceFolder = QString())
{
    kalvora::CSettingData settings(nullptr);
    settings.setDefaultSharingSettings();
    settings.setDefaultLocalSettings();
    const QString folder = kalvora::getSettingFolder();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make ") + folder;
    if (!kalvora::writeSettingDocument(folder + QStringLiteral("/KalvoraSharingSetting.xml"), &settings, true)
        || !kalvora::writeSettingDocument(folder + QStringLiteral("/KalvoraLocalSetting.xml"), &settings, false))
        return QStringLiteral("cannot write the setting files in ") + folder;
    if (!kalvora::writeAuthClientConfig(QStringLiteral("Quellar"), {QStringLiteral("kalvora"),
                                                                   QStringLiteral("demo-client-secret"),
                                                                   QStringLiteral("openid")}))
        return QStringLiteral("cannot write the OAuth2 client");
    if (pluginSourceFolder.isEmpty())
        return QString();
    // Linked: the host only reads them.
    const QString pluginFolder = kalvora::getPluginFolder();
    if (!QDir().mkpath(pluginFolder))
        return QStringLiteral("cannot make ") + pluginFolder;
    const QStringList plugins = QDir(pluginSourceFolder).entryList({QStringLiteral("*Plugin.so")}, QDir::Files);
    if (plugins.size() != 8)
        return QStringLiteral("%1 plug-ins built, not 8").arg(plugins.size());
    for (const QString& file : plugins)
        if (!QFile::link(pluginSourceFolder + QLatin1Char('/') + file, pluginFolder + QLatin1Char('/') + file))
            return QStringLiteral("cannot link ") + file;
    return QString();
}

} // namespace apptest
