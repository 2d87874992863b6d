#pragma once
// One patient as the tabs show and edit it.

#include "commonstore_global.h"
#include "patient/x9ds/spatientinfo.h"
#include "wordlists.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace kalvora {

class COMMONSTORE_EXPORT CPatientInfo
{
public:
    CPatientInfo() = default;

    // Whole years from dateOfBirth to today; -1 for an invalid date.
    static int calculateAge(const QDate& dateOfBirth);
    // The same on a given day; a birthday on that day counts as reached.
    static int calculateAge(const QDate& dateOfBirth, const QDate& onDay);
    // Empties texts and doctors, nulls the date of birth, age -1, drops the
    // server record; keeps the registered date-time and the source type.
    void clear();

    QString getChartNo() const { return m_chartNo; }
    void setChartNo(const QString& value) { m_chartNo = value; }
    QString getFirstName() const { return m_firstName; }
    void setFirstName(const QString& value) { m_firstName = value; }
    QString getLastName() const { return m_lastName; }
    void setLastName(const QString& value) { m_lastName = value; }
    QString getMiddleName() const { return m_middleName; }
    void setMiddleName(const QString& value) { m_middleName = value; }
    QString getGender() const { return m_gender; }
    void setGender(const QString& value) { m_gender = value; }
    QDate getDateOfBirth() const { return m_dateOfBirth; }
    void setDateOfBirth(QDate value) { m_dateOfBirth = value; }
    int getAge() const { return m_age; }
    void setAge(int value) { m_age = value; }
    QString getRace() const { return m_race; }
    void setRace(const QString& value) { m_race = value; }
    QString getClassification() const { return m_classification; }
    void setClassification(const QString& value) { m_classification = value; }
    QStringList getDoctorList() const { return m_doctorList; }
    void setDoctorList(const QStringList& value) { m_doctorList = value; }
    QString getJob() const { return m_job; }
    void setJob(const QString& value) { m_job = value; }
    QString getSocialID() const { return m_socialID; }
    void setSocialID(const QString& value) { m_socialID = value; }
    QString getPhone() const { return m_phone; }
    void setPhone(const QString& value) { m_phone = value; }
    QString getMobile() const { return m_mobile; }
    void setMobile(const QString& value) { m_mobile = value; }
    QString getEmail() const { return m_email; }
    void setEmail(const QString& value) { m_email = value; }
    QString getAddress() const { return m_address; }
    void setAddress(const QString& value) { m_address = value; }
    QString getZipCode() const { return m_zipCode; }
    void setZipCode(const QString& value) { m_zipCode = value; }
    QString getPhotoIDName() const { return m_photoIDName; }
    void setPhotoIDName(const QString& value) { m_photoIDName = value; }
    QDateTime getRegisteredDateTime() const { return m_registeredDateTime; }
    void setRegisteredDateTime(const QDateTime& value) { m_registeredDateTime = value; }
    kpquellarclient::ESourceType getSourceType() const { return m_sourceType; }
    void setSourceType(kpquellarclient::ESourceType value) { m_sourceType = value; }

    // The server's record this patient was read from, whole; an update sends
    // back every field of it that was not changed here. None for a patient
    // made here.
    const std::optional<kpquellarclient::x9ds::SPatientInfo>& getServerRecord() const { return m_serverRecord; }
    void setServerRecord(const kpquellarclient::x9ds::SPatientInfo& record) { m_serverRecord = record; }

private:
    QString m_chartNo;
    QString m_firstName;
    QString m_lastName;
    QString m_middleName;
    QString m_gender;
    QDate m_dateOfBirth;
    int m_age = -1;
    QString m_race;
    QString m_classification;
    QStringList m_doctorList;
    QString m_job;
    QString m_socialID;
    QString m_phone;
    QString m_mobile;
    QString m_email;
    QString m_address;
    QString m_zipCode;
    QString m_photoIDName;
    QDateTime m_registeredDateTime;
    // -1: no source known
    kpquellarclient::ESourceType m_sourceType = static_cast<kpquellarclient::ESourceType>(-1);
    std::optional<kpquellarclient::x9ds::SPatientInfo> m_serverRecord;
};

} // namespace kalvora
