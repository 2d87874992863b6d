#pragma once
// What a tab shows of the current patient, with the clinic's privacy policy
// applied, and the configured date and name formats.

#include <QString>
#include <QStringList>

namespace kalvora {

class CPatientInfo;

struct SPatientDisplayInfo
{
    QString strChartNo;
    QString strFirstName;
    QString strLastName;
    QString strGender;
    QString strBirthYear;
    QString strBirthMonth;
    QString strBirthDay;
    QString strAge;
    QString strRace;
    QString strJob;
    QString strSocialID;
    QString strPhone;
    QString strMobile;
    QString strEmail;
    QString strAddress;
    QString strZipCode;
    QString strPhotoIDName;
    QStringList listDoctors;
};

SPatientDisplayInfo makePatientDisplayInfo(const CPatientInfo& patient);

// Whole-field mode gives one "*"; character mode keeps blanks and stars the rest.
QString maskText(const QString& text, bool mask, bool wholeField);
QString maskNumber(int value, bool mask, bool wholeField);

bool isAnonymizeExport();
// The multi-line patient text of the hub's current patient.
QString getPatientInfoText(bool maskAll, bool skipPrivacy);
QString formatPatientName(const QString& firstName, const QString& lastName);

QString getDateFormat();
QString getTimeFormat(bool withMilliseconds);
QString getDateTimeFormat(bool withMilliseconds);

} // namespace kalvora
