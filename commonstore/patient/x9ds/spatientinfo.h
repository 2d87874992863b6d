#pragma once
// One patient as the web server's JSON carries it.

#include "commonstore_global.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace x9ds {

struct COMMONSTORE_EXPORT SPatientInfo
{
    QString dtBirthdate;
    QString dtRegisteredDateTime;
    int eSourceType = -1; // an ESourceType value, -1 for none
    QString strAddress;
    QString strAge;
    QString strChartNo;
    QString strEmail;
    QString strFirstName;
    QString strGender;
    QString strLastName;
    QString strMiddleName;
    QString strMobile;
    QString strPhone;
    QString strPhotoIDName;
    QString strSocialID;
    QString strZipCode;
    QVector<QString> strlDoctor;
    QString strRace;
    QString strClassification;
    QString strJob;

    // "eSourceType" is written only when the source type is not -1.
    QJsonObject toJson() const;
    // Missing keys give the defaults; an unknown source-type word gives -1.
    static SPatientInfo fromJson(const QJsonObject& object);
};

} // namespace x9ds
} // namespace kpquellarclient
