/*
 * Holds the element names that the package reader and writer share, and converts a property-map
 * record into a patient record.
 */
#include "cpatientexportdata.h"

#include "patient/cpatientinfo.h"

#include <QDate>
#include <QDateTime>

namespace kalvora {

// These strings are built during static initialisation, so static initialisers in other source
// files must not rely on them.
const QString CPatientExportImage::ELE_IMAGE = QStringLiteral("Image");
const QString CPatientExportImage::ELE_VTOSTO = QStringLiteral("VTOSTO");
const QString CPatientExportImage::ELE_DATA = QStringLiteral("Data");
const QString CPatientExportRecordSet::ELE_IMAGES = QStringLiteral("Images");

// Keys never set arrive as empty text. The Withheld list is not carried over, so ask the record
// itself whether a field was left out on purpose.
CPatientInfo CPatientExportItem::toPatientInfo() const
{
    CPatientInfo patient;
    patient.setChartNo(getChartNo());
    patient.setFirstName(getFirstName());
    patient.setLastName(getLastName());
    patient.setMiddleName(getMiddleName());
    patient.setGender(getGender());
    patient.setDateOfBirth(QDate::fromString(getDOB(), QStringLiteral("yyyy-MM-dd")));
    patient.setRace(getRace());
    patient.setClassification(getClassification());
    patient.setDoctorList(getDoctors());
    patient.setJob(getJob());
    patient.setSocialID(getSocialID());
    patient.setPhone(getPhone());
    patient.setMobile(getMobile());
    patient.setEmail(getEmail());
    patient.setAddress(getAddress());
    patient.setZipCode(getZip());
    patient.setPhotoIDName(getPhotoId());
    patient.setRegisteredDateTime(QDateTime::fromString(getRegisteredDateTime(), Qt::ISODate));
    return patient;
}

} // namespace kalvora
