// Writes the setting files of a new installation: the shared and the local
// settings after the program's own defaults, through the program's writer.
//   KalvoraDefaultSettings <folder>
// The folder receives "KalvoraSharingSetting.xml" and "KalvoraLocalSetting.xml".
#include "settingfile.h"
#include "settings/csettingdata.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: KalvoraDefaultSettings <folder>\n");
        return 2;
    }
    const QString folder = args.at(1);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "KalvoraDefaultSettings: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    kalvora::CSettingData settings(nullptr);
    settings.setDefaultSharingSettings();
    settings.setDefaultLocalSettings();
    const QDir dir(folder);
    if (!kalvora::writeSettingDocument(dir.filePath(QStringLiteral("KalvoraSharingSetting.xml")), &settings, true)
        || !kalvora::writeSettingDocument(dir.filePath(QStringLiteral("KalvoraLocalSetting.xml")), &settings, false)) {
        std::fprintf(stderr, "KalvoraDefaultSettings: cannot write the setting files into %s\n", qPrintable(folder));
        return 1;
    }
    return 0;
}
