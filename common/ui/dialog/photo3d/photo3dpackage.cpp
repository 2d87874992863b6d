#include "photo3dpackage.h"

#include "cziphelper.h"
#include "logsink.h"
#include "photolandmarks.h"

#include <QDir>
#include <QFile>

namespace kalvora {
namespace photo3d {

QString baseName()
{
    return QStringLiteral("photo3d");
}

QStringList packageEntryNames()
{
    QStringList names;
    for (const char* suffix : {".obj", ".mtl", "1.png"})
        names << QStringLiteral("%1%2").arg(baseName(), QLatin1String(suffix));
    return names;
}

int createPackageFile(const QString& path, const QString& folder)
{
    Logsink& sink = Logsink::GetInstance();
    // Whole or not at all: a package missing an entry is never left to be uploaded.
    const int result = CZipHelper::writeZip(path.toLocal8Bit().constData(), 0, [&](zipFile zip) {
        for (const QString& entry : packageEntryNames()) {
            const QString file = QDir(folder).filePath(entry);
            const int added =
                CZipHelper::addFile(zip, entry.toLocal8Bit().constData(), file.toLocal8Bit().constData(), nullptr);
            if (added != CZipHelper::eOk) {
                sink.Log(kLogComponent, Logsink::Info,
                         QStringLiteral("Adding file to zip is failed. - %1 %2 - ret:%3").arg(file, entry).arg(added));
                return -1005;
            }
        }
        return 0;
    });
    if (result != 0 && result != -1005)
        sink.Log(kLogComponent, Logsink::Info, QStringLiteral("Creating Zip file is failed. - %1").arg(path));
    // Nor is an earlier package of that name: the one asked for is not there.
    if (result != 0)
        QFile::remove(path);
    return result;
}

} // namespace photo3d
} // namespace kalvora
