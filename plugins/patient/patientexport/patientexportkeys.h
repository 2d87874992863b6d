#pragma once
// Element names of "patientExport.xml", in the order the writer writes them.
// The record keys are the same texts (CPatientExportItem's accessors).

#include <QString>
#include <QStringList>

namespace kalvora {
namespace patientexport {

inline const QString& elePatientInfo() { static const QString s = QStringLiteral("PatientInfo"); return s; }

// The text elements of each record, in file order; "Doctors" sits after
// "Race" in the patient, "Images" closes a recordset and "VTOSTO" an image.
const QStringList& patientKeys();       // without "Doctors"
// The patient's attributes, written only when they hold a value: a reader
// that knows only the text elements still reads the package.
const QStringList& patientAttributeKeys();
const QStringList& chartKeys();
const QStringList& recordSetKeys();     // without "Images"
const QStringList& imageKeys();         // without "VTOSTO"; "Modality" is an attribute
const QStringList& vtostoKeys();

// Keys whose values are numbers, and the one boolean.
bool isIntKey(const QString& key);
bool isBoolKey(const QString& key);

} // namespace patientexport
} // namespace kalvora
