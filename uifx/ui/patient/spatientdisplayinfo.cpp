/*
 * Prepares patient data for display: as separate fields in makePatientDisplayInfo, or as labelled
 * lines for the current patient in getPatientInfoText. Both read the shared privacy policy, whose
 * main switch must be on before its switches for single fields count. The view settings decide
 * which lines the text has, and the environment settings decide how the name is put together. The
 * format helpers at the end return patterns for Qt's date and time functions.
 */
#include "spatientdisplayinfo.h"

#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "languagetable.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"

namespace kalvora {

namespace {

const CSharingSettingData& sharingSettings()
{
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
        return settings->refSharingSettingData();
    // The function returns a reference, so the defaults must be static to outlive the call. They
    // serve while the common store has no settings.
    static const CSharingSettingData defaults;
    return defaults;
}

CPatientInfo currentPatient()
{
    if (CPatientData* data = CCommonstore::getInstance().getPatientData())
        return data->getPatientInfo();
    return CPatientInfo();
}

// A patient without an age (none loaded, no valid birth date) shows 0.
int displayAge(const CPatientInfo& patient)
{
    return qMax(0, patient.getAge());
}

QString number(int value)
{
    return QString::number(value);
}

} // namespace

SPatientDisplayInfo makePatientDisplayInfo(const CPatientInfo& patient)
{
    SPatientDisplayInfo info;
    const QDate birth = patient.getDateOfBirth();
    // Without a valid birth date the three parts are 0, and each is shown as "0" unless masked.
    const int year = birth.isValid() ? birth.year() : 0;
    const int month = birth.isValid() ? birth.month() : 0;
    const int day = birth.isValid() ? birth.day() : 0;
    const CSharingSettingData::CPrivacyPolicy* policy = sharingSettings().getPrivacyPolicy();

    // The chart number, and further down the photo ID name and the doctors, are copied as they are
    // under either policy state.
    info.strChartNo = patient.getChartNo();
    if (!policy->isUsePrivacyPolicySetting()) {
        info.strFirstName = patient.getFirstName();
        info.strLastName = patient.getLastName();
        info.strGender = patient.getGender();
        info.strBirthYear = number(year);
        info.strBirthMonth = number(month);
        info.strBirthDay = number(day);
        info.strAge = number(displayAge(patient));
        info.strRace = patient.getRace();
        info.strJob = patient.getJob();
        info.strSocialID = patient.getSocialID();
        info.strPhone = patient.getPhone();
        info.strMobile = patient.getMobile();
        info.strEmail = patient.getEmail();
        info.strAddress = patient.getAddress();
        info.strZipCode = patient.getZipCode();
    } else {
        const bool name = policy->isUseAnonymizeName();
        info.strFirstName = maskText(patient.getFirstName(), name, false);
        info.strLastName = maskText(patient.getLastName(), name, false);
        // Gender, age and race are masked as whole fields, as they have few possible values and
        // the length alone could tell them apart: "M" and an empty gender both become "*".
        info.strGender = maskText(patient.getGender(), policy->isUseAnonymizeGender(), true);
        const bool birthDate = policy->isUseAnonymizeDateOfBirth();
        // The date parts keep their number of digits: 1984 becomes "****", month 3 "*" and month
        // 12 "**".
        info.strBirthYear = maskNumber(year, birthDate, false);
        info.strBirthMonth = maskNumber(month, birthDate, false);
        info.strBirthDay = maskNumber(day, birthDate, false);
        info.strAge = maskNumber(displayAge(patient), policy->isUseAnonymizeAge(), true);
        info.strRace = maskText(patient.getRace(), policy->isUseAnonymizeRace(), true);
        info.strJob = maskText(patient.getJob(), policy->isUseAnonymizeJob(), false);
        info.strSocialID = maskText(patient.getSocialID(), policy->isUseAnonymizeSocialID(), false);
        info.strPhone = maskText(patient.getPhone(), policy->isUseAnonymizePhone(), false);
        info.strMobile = maskText(patient.getMobile(), policy->isUseAnonymizeMobile(), false);
        info.strEmail = maskText(patient.getEmail(), policy->isUseAnonymizeEmail(), false);
        info.strAddress = maskText(patient.getAddress(), policy->isUseAnonymizeAddress(), false);
        info.strZipCode = maskText(patient.getZipCode(), policy->isUseAnonymizeZipCode(), false);
    }
    info.strPhotoIDName = patient.getPhotoIDName();
    info.listDoctors = patient.getDoctorList();
    return info;
}

QString maskText(const QString& text, bool mask, bool wholeField)
{
    if (!mask)
        return text;
    // One star stands for any value, even an empty one, so it does not show whether the field was
    // filled in.
    if (wholeField)
        return QStringLiteral("*");
    // Spaces and length are kept, so "Ann Lee" becomes "*** ***" and an empty text stays empty.
    QString masked = text;
    for (QChar& ch : masked) {
        if (ch != QLatin1Char(' '))
            ch = QLatin1Char('*');
    }
    return masked;
}

QString maskNumber(int value, bool mask, bool wholeField)
{
    return maskText(QString::number(value), mask, wholeField);
}

bool isAnonymizeExport()
{
    const CSharingSettingData::CPrivacyPolicy* policy = sharingSettings().getPrivacyPolicy();
    // The export switch counts only while the policy as a whole is on.
    return policy->isUsePrivacyPolicySetting() && policy->isUseAnonymizeExport();
}

QString getPatientInfoText(bool maskAll, bool skipPrivacy)
{
    const CSharingSettingData& settings = sharingSettings();
    const CSharingSettingData::CPrivacyPolicy* policy = settings.getPrivacyPolicy();
    const CSharingSettingData::CView* view = settings.getView();
    const CPatientInfo patient = currentPatient();
    // skipPrivacy turns off only the policy. maskAll is tested first in the helper below, so it
    // still hides a field when both are set.
    const bool privacy = policy->isUsePrivacyPolicySetting() && !skipPrivacy;
    auto hidden = [&](bool anonymize) { return maskAll || (privacy && anonymize); };
    auto line = [](const char* label, const QString& value) {
        // Passing both values to one arg() call fills the places in a single pass, so a "%1"
        // inside a patient's data is not replaced.
        return QStringLiteral("%1: %2\n").arg(msg(label), value);
    };

    QString text;
    if (view->isDisplayPatientName()) {
        const QString name = formatPatientName(patient.getFirstName(), patient.getLastName());
        // The name is masked after it is put together, so punctuation is starred as well: "Lee,
        // Ann" becomes "**** ***".
        text += line("Name", maskText(name, hidden(policy->isUseAnonymizeName()), false));
    }
    if (view->isDisplayChartNumber())
        text += line("Chart No", patient.getChartNo());
    if (view->isDisplayAge()) {
        // The text uses fixed runs of stars here, so the number of digits does not show. The "Y"
        // is added either way: "42Y" or "**Y".
        const QString age = hidden(policy->isUseAnonymizeAge()) ? QStringLiteral("**")
                                                                : QString::number(displayAge(patient));
        text += QStringLiteral("%1: %2Y\n").arg(msg("Age"), age);
    }
    if (view->isDisplayDateOfBirth()) {
        const QString birth = hidden(policy->isUseAnonymizeDateOfBirth())
                                  ? QStringLiteral("******")
                                  : dateToString(patient.getDateOfBirth(), getDateFormat());
        text += line("Date of Birth", birth);
    }
    if (view->isDisplayGender()) {
        QString gender;
        if (hidden(policy->isUseAnonymizeGender())) {
            gender = QStringLiteral("***");
        } else {
            // Spaces around the code are ignored but case counts; an empty or unknown code is
            // shown as "Other".
            const QString code = patient.getGender().trimmed();
            if (code == QLatin1String("M"))
                gender = msg("Male");
            else if (code == QLatin1String("F"))
                gender = msg("Female");
            else
                gender = translate("messages2", "Other");
        }
        text += line("Gender", gender);
    }
    if (view->isDisplayDoctor())
        text += line("Doctor", patient.getDoctorList().join(QLatin1Char(' ')));
    if (view->isDisplayRace()) {
        QString race;
        if (hidden(policy->isUseAnonymizeRace()))
            race = QStringLiteral("******");
        else
            race = patient.getRace().isEmpty() ? msg("None") : patient.getRace();
        text += line("Race", race);
    }
    if (view->isDisplayOccupation()) {
        const QString job = hidden(policy->isUseAnonymizeJob()) ? QStringLiteral("******") : patient.getJob();
        text += line("Occupation", job);
    }
    return text;
}

QString formatPatientName(const QString& firstName, const QString& lastName)
{
    // For first name Ann and last name Lee, options 0 to 3 give "Lee Ann", "Ann Lee", "Lee, Ann"
    // and "Lee". Any other option gives an empty name.
    switch (static_cast<int>(sharingSettings().getEnvironment()->getPatientNameOption())) {
    case 0:
        return QStringLiteral("%1 %2").arg(lastName, firstName);
    case 1:
        return QStringLiteral("%1 %2").arg(firstName, lastName);
    case 2:
        return QStringLiteral("%1, %2").arg(lastName, firstName);
    case 3:
        return QStringLiteral("%1").arg(lastName);
    default:
        return QString();
    }
}

QString getDateFormat()
{
    QString format = QString::fromLatin1(currentDateFormat().toLatin1());
    // Qt reads "mm" as minutes and "MM" as the month, so "yyyy-mm-dd" has to become "yyyy-MM-dd".
    // This suits a pure date pattern only; getDateTimeFormat adds the time part afterwards, so its
    // minutes stay "mm".
    format.replace(QLatin1String("mm"), QLatin1String("MM"));
    return format;
}

QString getTimeFormat(bool withMilliseconds)
{
    // With no AM/PM mark in the pattern, Qt writes "hh" as a 24-hour value.
    return withMilliseconds ? QStringLiteral("hh:mm:ss.z") : QStringLiteral("hh:mm:ss");
}

QString getDateTimeFormat(bool withMilliseconds)
{
    return QStringLiteral("%1 %2").arg(getDateFormat(), getTimeFormat(withMilliseconds));
}

} // namespace kalvora
