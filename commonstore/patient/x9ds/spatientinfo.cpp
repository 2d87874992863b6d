/*
 * Converts a patient record to and from the server's JSON. One table of keys and member pointers
 * drives both directions for the plain text fields, while the doctor list and the source type are
 * handled by hand because they are not single strings. Nothing is validated: dates and age stay
 * the text the server sent.
 */
#include "spatientinfo.h"

#include "wordlists.h"

#include <QJsonArray>

namespace kpquellarclient {
namespace x9ds {

namespace {

struct STextField
{
    const char* key = nullptr;
    QString SPatientInfo::*field = nullptr;
};

// A new text field needs a row here, or it is neither written nor read.
const STextField kTextFields[] = {
    {"dtBirthdate", &SPatientInfo::dtBirthdate},
    {"dtRegisteredDateTime", &SPatientInfo::dtRegisteredDateTime},
    {"strAddress", &SPatientInfo::strAddress},
    {"strAge", &SPatientInfo::strAge},
    {"strChartNo", &SPatientInfo::strChartNo},
    {"strEmail", &SPatientInfo::strEmail},
    {"strFirstName", &SPatientInfo::strFirstName},
    {"strGender", &SPatientInfo::strGender},
    {"strLastName", &SPatientInfo::strLastName},
    {"strMiddleName", &SPatientInfo::strMiddleName},
    {"strMobile", &SPatientInfo::strMobile},
    {"strPhone", &SPatientInfo::strPhone},
    {"strPhotoIDName", &SPatientInfo::strPhotoIDName},
    {"strSocialID", &SPatientInfo::strSocialID},
    {"strZipCode", &SPatientInfo::strZipCode},
    {"strRace", &SPatientInfo::strRace},
    {"strClassification", &SPatientInfo::strClassification},
    {"strJob", &SPatientInfo::strJob},
};

} // namespace

QJsonObject SPatientInfo::toJson() const
{
    QJsonObject object;
    // Empty fields are written too, as empty strings. A record read through CGetPatientsByChartNo
    // would thus send a blank job, classification and race.
    for (const STextField& text : kTextFields)
        object.insert(QLatin1String(text.key), this->*text.field);
    QJsonArray doctors;
    for (const QString& doctor : strlDoctor)
        doctors.append(doctor);
    object.insert(QStringLiteral("strlDoctor"), doctors);
    // -1 has no word to send, so the key is left out, and fromJson turns the missing key back into
    // -1.
    if (eSourceType != -1)
        object.insert(QStringLiteral("eSourceType"), sourceTypeName(eSourceType));
    return object;
}

SPatientInfo SPatientInfo::fromJson(const QJsonObject& object)
{
    SPatientInfo info;
    // A missing key or a value that is not a string gives an empty string.
    for (const STextField& text : kTextFields)
        info.*text.field = object.value(QLatin1String(text.key)).toString();
    const QJsonValue source = object.value(QStringLiteral("eSourceType"));
    info.eSourceType = source.isString() ? sourceTypeFromName(source.toString()) : -1;
    const QJsonArray doctors = object.value(QStringLiteral("strlDoctor")).toArray();
    for (const QJsonValue& doctor : doctors)
        info.strlDoctor.append(doctor.toString());
    return info;
}

} // namespace x9ds
} // namespace kpquellarclient
