#pragma once
// The names of the files inside a patient export package (all at its top
// level) and the image information texts written beside the images.

#include <QString>

namespace kalvora {

class CPatientExportImage;
class CPatientExportItem;
struct SRecordsetKey;

namespace patientexport {

// "patientExport.xml"
QString indexFileName();
// "<base>_rs<yyyyMMdd>_<number>.<extension>": the program thumbnail (jpg),
// tag file (kavrtag) and face-model file (fg) of an image; the base name is
// the file name without its path and everything from its first dot.
QString recordsetKeyName(const QString& imageFileName, const SRecordsetKey& key, const QString& extension);
// "<base>_photo3d_rs<yyyyMMdd>_<number>.bpt.xml"
QString bptName(const QString& imageFileName, const SRecordsetKey& key);
// The image file name up to its last dot, then ".txt"; empty without a dot.
QString informationFileName(const QString& imageFileName);
// "<base of the chart file>.jpg"
QString chartThumbnailName(const QString& chartFileName);

// True for a plain file name: not empty, no folder part, no drive, not "."
// or "..". Names from the server or from a package are used only so.
bool isBareFileName(const QString& name);

// A chart number as a file name: everything but letters, digits, "-", "_"
// and "." becomes "_", and a leading dot too.
QString safeFileName(const QString& text);

// The information text of a DICOM image, its values read from the file.
// Name and birthday stay empty when anonymising; the DAP is shown in the dose
// unit of the settings. An empty text when the file does not load.
QString dicomInformationText(const QString& dicomFilePath, bool anonymize);
// The information text of any other image, from the package's records.
QString recordInformationText(const CPatientExportItem& patient, const CPatientExportImage& image, bool anonymize);
// The DAP line's value: the attribute in dGy*cm^2, converted to the unit
// (0 dGy*cm^2, 1 mGy*cm^2, 2 Gy*cm^2, 3 uGy*m^2, 4 mGy*m^2) with three
// decimals and the unit text; empty for an empty attribute.
QString doseText(const QString& attribute, int doseUnit);

// The patient's identity taken out of a file the package holds, in place:
// a DICOM file's patient attributes with the program's DICOM anonymisation,
// a tag file's patient box text. True when the file holds none or was
// rewritten; false (the reason logged under component) when it could not be.
bool anonymizePackageFile(const QString& path, const char* component);

// Writes the text (each line already ending in a line feed) to path;
// false, with the reason logged under component, when it could not be saved.
bool writeInformationFile(const QString& path, const QString& text, const char* component);

} // namespace patientexport
} // namespace kalvora
