/*
 * Derives thumbnail names by string work alone and holds the one shared set of names still on
 * their way.
 */
#include "thumbnail/thumbnailnames.h"

#include <QFileInfo>
#include <QLocale>

namespace kalvora {
namespace thumbnailnames {

QString fromImage(const QString& imageFileName)
{
    QString name = imageFileName;
    const int underscore = name.lastIndexOf(QLatin1Char('_'));
    // "scan_12.dcm" becomes "scant_12.dcm" here and "scant_12.jpg" on return.
    if (underscore >= 0)
        name.insert(underscore, QLatin1Char('t'));
    return QFileInfo(name).baseName() + QStringLiteral(".jpg");
}

QString ofRecordset(const QString& imageFileName, const SRecordsetKey& key)
{
    const QString plain = fromImage(imageFileName);
    if (!key.createdDate.isValid())
        return plain;
    // One arg() call fills every place at once, so a "%2" inside the image name stays untouched.
    return QStringLiteral("%1_rs%2_%3.%4")
        .arg(QFileInfo(plain).baseName(), QLocale::c().toString(key.createdDate, QStringLiteral("yyyyMMdd")),
             QString::number(key.number), QStringLiteral("jpg"));
}

QSet<QString>& coming()
{
    static QSet<QString> names;
    return names;
}

} // namespace thumbnailnames
} // namespace kalvora
