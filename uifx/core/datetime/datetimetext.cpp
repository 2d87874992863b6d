/*
 * Reads the clock, converts dates and times through Qt's C locale, and prints numbers through the
 * C library's printf functions.
 */
#include "datetimetext.h"

#include <QLocale>

#include <cstdio>

namespace kalvora {

QDate currentDate()
{
    return QDate::currentDate();
}

QDateTime currentDateTime()
{
    return QDateTime::currentDateTime();
}

QTime currentTime()
{
    return QTime::currentTime();
}

QDate dateFromString(const QString& text, const QString& format)
{
    return QLocale::c().toDate(text, format);
}

QTime timeFromString(const QString& text, const QString& format)
{
    return QLocale::c().toTime(text, format);
}

QString dateToString(const QDate& date, const QString& format)
{
    return QLocale::c().toString(date, format);
}

QString dateTimeToString(const QDateTime& dateTime, const QString& format)
{
    return QLocale::c().toString(dateTime, format);
}

QString timeToString(const QTime& time, const QString& format)
{
    return QLocale::c().toString(time, format);
}

char* formatNumber(double value, char* buffer, int, unsigned decimals)
{
    // A null buffer comes back as null, with nothing printed.
    if (!buffer)
        return buffer;
    if (decimals > 8)
        decimals = 8;
    char format[16];
    // The decimals are first written into a format of their own: 2 gives %.2f, with which 3.14159
    // prints as 3.14; 12 is cut to 8 and gives %.8f.
    std::snprintf(format, sizeof format, "%%.%uf", decimals);
    std::sprintf(buffer, format, value);
    return buffer;
}

} // namespace kalvora
