#pragma once
// Current date and time, and dates and times to and from text. Conversions
// use the C locale whatever the user's language: English month and day
// names, ASCII digits.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace kalvora {

QDate currentDate();
QDateTime currentDateTime();
QTime currentTime();

// Invalid when the text does not match the format.
QDate dateFromString(const QString& text, const QString& format);
QTime timeFromString(const QString& text, const QString& format);

QString dateToString(const QDate& date, const QString& format);
QString dateTimeToString(const QDateTime& dateTime, const QString& format);
QString timeToString(const QTime& time, const QString& format);

// Prints `value` with `decimals` decimals (at most 8) into `buffer`, which
// the caller makes large enough; returns `buffer`. The int is not used.
char* formatNumber(double value, char* buffer, int unused, unsigned decimals);

} // namespace kalvora
