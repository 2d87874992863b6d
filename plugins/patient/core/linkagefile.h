#pragma once
// The linkage file that hands a patient's upper and lower 3D model scans to
// the clinic's aligner-planning program: "<app data>/linkage/<yyyyMMdd>_<chart
// number>.ini", a [PatientInfo] and a [ScanInfo] section, one file a patient
// and day.

#include <QString>

namespace kalvora {

// Writes the current patient's file and returns its path; empty when it
// cannot be written. Values never break a line: a line break or another
// control character becomes a blank.
QString writeLinkageFile(const QString& upperModelPath, const QString& lowerModelPath, const QString& classification,
                         const QString& scanDate);
inline QString writeModelLinkageFile(const QString& upper, const QString& lower, const QString& classification,
                                     const QString& scanDate)
{
    return writeLinkageFile(upper, lower, classification, scanDate);
}
// "Last First", or the one that is set.
QString linkagePatientName();
// "I" 0, "II div 1" 1, "II div 2" 2, "III" 3 (any letter case); otherwise empty.
QString linkageClassificationCode(const QString& classification);
// The chart number as a file-name part: letters, digits, "-", "_" and "." kept,
// anything else "_", no leading dot.
QString linkageFileNamePart(const QString& chartNo);

} // namespace kalvora
