/*
 * Cuts a server name to its last part and, when that changed it, puts a hash mark before the
 * suffix.
 */
#include "localcopyname.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace kalvora {

QString localCopyName(const QString& serverName)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // Both separators count; with neither, cut is -1 and mid(0) keeps the whole name.
    const int cut = qMax(serverName.lastIndexOf(QLatin1Char('/')), serverName.lastIndexOf(QLatin1Char('\\')));
    QString bare = serverName.mid(cut + 1);
    bare.remove(drive);
    if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String(".."))
        return QString();
    if (bare == serverName)
        return bare;
    const QString mark = QLatin1Char('~')
        + QString::fromLatin1(QCryptographicHash::hash(serverName.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const int dot = bare.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no suffix: ".cfg" gets its mark at the end.
    return dot > 0 ? bare.left(dot) + mark + bare.mid(dot) : bare + mark;
}

} // namespace kalvora
