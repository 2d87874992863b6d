/*
 * Turns a deep link into the short patient argument by dropping the scheme and searching the
 * slash-separated parts.
 */
#include "patientargument.h"

#include <QStringList>

namespace kalvora {

const QString DEEP_LINK_SCHEME = QStringLiteral("Velmora.Execute.Kalvora://");

QString toPatientArgument(const QString& argument)
{
    if (!argument.contains(DEEP_LINK_SCHEME, Qt::CaseInsensitive))
        return argument;
    QString rest = argument;
    rest.remove(DEEP_LINK_SCHEME, Qt::CaseInsensitive);
    const QStringList parts = rest.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        const QStringList fields = part.split(QLatin1Char('='));
        if (fields.size() >= 2 && fields.at(0).compare(QLatin1String("chartno"), Qt::CaseInsensitive) == 0)
            return QLatin1Char('-') + fields.at(1);
    }
    return rest;
}

QString chartNoFromPatientArgument(const QString& argument)
{
    return argument.mid(1);
}

} // namespace kalvora
