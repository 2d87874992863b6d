#pragma once
// Attribute texts of DICOM files as the image dialogs show and write them.

#include "nsdicomwrapper.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class KpDICOMFile;

namespace kalvora {

// The attribute's value as UTF-8 text; empty when it is missing, empty or unreadable.
QString getDicomTagText(KpDICOMFile& file, const NSDICOMWRAPPER::STagDescriptor& tag);
// Writes the value with the attribute's own value representation (the
// dictionary's when the attribute is absent); the wrapper's code, 0 on success.
int setDicomTagText(KpDICOMFile& file, const NSDICOMWRAPPER::STagDescriptor& tag, const QString& value);
// Fixed-point text with `decimals` decimals (at most 8), as printf prints it.
QString formatDecimal(double value, int decimals);

// The attribute descriptor of a tag, value representation left to the file.
NSDICOMWRAPPER::STagDescriptor dicomTag(Uint16 group, Uint16 element);

// The tube current shown in milliamperes: XRayTubeCurrentInuA, else
// XRayTubeCurrent times 1000, a non-zero value divided by 1000 with 2
// decimals; empty when neither is there (the callers show their "Not Exist").
QString tubeCurrentText(KpDICOMFile& file);

// A person name value ("Family^Given^Middle^Prefix^Suffix", groups after
// "=" for other writings) as a patient record's names: the family name as
// the last name, given and middle names as the first name. The first group
// that has a name counts; prefix and suffix are left out.
void splitDicomPersonName(const QString& value, QString* firstName, QString* lastName);
// A dose area product stored in dGy*cm^2 in the unit of the dose setting
// (0 dGycm^2, 1 mGycm^2, 2 Gycm^2, 3 uGym^2, 4 mGym^2) with 3 decimals and
// the unit; empty for 0 (the callers show their "Not Exist").
QString doseAreaProductText(double dgycm2, int doseUnit);

// True when the file holds DICOM: the "DICM" preamble, or, for a file that
// no picture reader recognises, a data set the toolkit loads. The name does
// not matter.
bool isDicomFileContent(const QString& path);

// PatientName, PatientID, PatientBirthDate, PatientSex, PatientAge, PatientComments.
const QVector<NSDICOMWRAPPER::STagDescriptor>& anonymizedPatientTags();
// Overwrites each of those attributes that is present and not empty with
// `value` where its value representation holds text (cut to the length it
// allows), with an empty value where it does not (birth date, sex, age), and
// saves the file in place in its own transfer syntax. False,
// with the reason in `error`, when the file does not load, a value cannot be
// written or the file cannot be saved; the file is then unchanged.
bool anonymizeDicomFile(const QString& path, const QString& value, QString* error = nullptr);

// Sets the file's PatientID (0010,0020) to `patientId` and saves it in place
// in its own transfer syntax (a file that holds it already is left as it
// is); false, with the reason in `error`, when it
// does not load or save (the file is then unchanged).
bool setDicomPatientId(const QString& path, const QString& patientId, QString* error = nullptr);

// Both attributes read as a DICOM date and time; false unless both are valid.
bool readDicomDateTimePair(KpDICOMFile& file, const NSDICOMWRAPPER::STagDescriptor& dateTag,
                           const NSDICOMWRAPPER::STagDescriptor& timeTag, QDateTime* result);
// The first valid pair of instance creation, acquisition, series and study
// date and time of the file; invalid when there is none or the file does not load.
QDateTime findDicomDateTime(const QString& path);
// findDicomDateTime, or now when it finds none.
QDateTime readDicomDateTime(const QString& path);

} // namespace kalvora
