/*
 * Builds folder paths by appending fixed names to two bases, the data location and the program
 * folder, each cached in a function-local static.
 */
#include "appfolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace kalvora {

namespace {

// Filled on first use; an empty value is looked up again.
QString& appDataCache()
{
    static QString path;
    return path;
}

QString& appDirCache()
{
    static QString path;
    return path;
}

QString joined(const QString& base, const char* name)
{
    // absoluteFilePath() also folds the ".." textually: "/opt/x/bin" with "../locale" gives
    // "/opt/x/locale".
    return QFileInfo(QStringLiteral("%1/%2").arg(base, QLatin1String(name))).absoluteFilePath();
}

} // namespace

QString getAppDataLocation()
{
    QString& cached = appDataCache();
    if (cached.isEmpty())
        cached = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return cached;
}

QString getAppDir()
{
    QString& cached = appDirCache();
    // Qt gives an empty path before the application object exists; that is not kept as an answer,
    // so a later call can still succeed.
    if (cached.isEmpty())
        cached = QCoreApplication::applicationDirPath();
    return cached;
}

QString getImagesFolder()
{
    return joined(getAppDataLocation(), "Images");
}

QString getAppSettingsFolder()
{
    return joined(getAppDataLocation(), "Settings");
}

QString getTempFolder()
{
    return joined(getAppDataLocation(), "Temp");
}

QString getLocaleFolder()
{
    return joined(getAppDir(), "../locale");
}

QString getSettingFolder()
{
    return joined(getAppDir(), "../setting");
}

QString toolDirectoryPath()
{
    return joined(getAppDir(), "../tool");
}

} // namespace kalvora
