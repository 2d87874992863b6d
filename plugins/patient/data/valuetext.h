#pragma once
// Text forms of truth values, dates and date-times in the patient plug-in's
// XML files (history charts, patient export packages), and the sample data
// folder that patient import offers.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kalvora {

QString boolToString(bool value);
// True exactly when the trimmed text is "true", ignoring case.
bool stringToBool(const QString& text);
QString dateToIsoString(const QDate& date);               // "yyyy-MM-dd"
QString dateTimeToIsoString(const QDateTime& dateTime);   // "yyyy-MM-ddThh:mm:ss"
QDate dateFromIsoString(const QString& text);
QDateTime dateTimeFromIsoString(const QString& text);
// "<program folder>/../data/sample", absolute; the folder need not exist.
QString sampleDataPath();

} // namespace kalvora
