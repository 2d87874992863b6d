/*
 * Converts truth values, dates and date-times to and from fixed text forms, and builds the path of
 * the sample folder.
 */
#include "valuetext.h"

#include "appfolders.h"

#include <QFileInfo>

namespace kalvora {

namespace {
// Writing and reading share these formats, so changing one makes text written earlier unreadable:
// "2024-3-5" already reads as an invalid date.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddThh:mm:ss");
} // namespace

QString boolToString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool stringToBool(const QString& text)
{
    return text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString dateToIsoString(const QDate& date)
{
    return date.toString(kDateFormat);
}

// Milliseconds and time zone are not written, so they are lost on reading back.
QString dateTimeToIsoString(const QDateTime& dateTime)
{
    return dateTime.toString(kDateTimeFormat);
}

QDate dateFromIsoString(const QString& text)
{
    return QDate::fromString(text, kDateFormat);
}

QDateTime dateTimeFromIsoString(const QString& text)
{
    return QDateTime::fromString(text, kDateTimeFormat);
}

QString sampleDataPath()
{
    return QFileInfo(QStringLiteral("%1/%2").arg(getAppDir(), QStringLiteral("../data/sample"))).absoluteFilePath();
}

} // namespace kalvora
