/*
 * Works out ages from calendar dates and blanks a patient for reuse; the stored age is a separate
 * field that neither calculation updates.
 */
#include "cpatientinfo.h"

namespace kalvora {

int CPatientInfo::calculateAge(const QDate& dateOfBirth)
{
    return calculateAge(dateOfBirth, QDate::currentDate());
}

int CPatientInfo::calculateAge(const QDate& dateOfBirth, const QDate& today)
{
    if (!dateOfBirth.isValid() || !today.isValid())
        return -1;
    int age = today.year() - dateOfBirth.year();
    // Born 29 February 2004: on 28 February 2023 the 19 drops to 18, on 1 March it stays 19.
    if (today.month() < dateOfBirth.month()
        || (today.month() == dateOfBirth.month() && today.day() < dateOfBirth.day()))
        --age;
    return age;
}

void CPatientInfo::clear()
{
    m_chartNo.clear();
    m_firstName.clear();
    m_lastName.clear();
    m_middleName.clear();
    m_gender.clear();
    m_dateOfBirth = QDate();
    m_age = -1;
    m_race.clear();
    m_classification.clear();
    m_doctorList.clear();
    m_job.clear();
    m_socialID.clear();
    m_phone.clear();
    m_mobile.clear();
    m_email.clear();
    m_address.clear();
    m_zipCode.clear();
    m_photoIDName.clear();
    // Left in place, the old record would pass for the origin of whatever patient is filled in
    // next.
    m_serverRecord.reset();
}

} // namespace kalvora
