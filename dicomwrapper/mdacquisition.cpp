/*
 * Describes acquisition and anatomy records as tables that tie a DICOM tag to a record member, and
 * reads each record by handing its table to readFields. A fieldTable overload is chosen by the
 * record's pointer type, so the one-line readers differ only in that type. Rows for sequences
 * carry the function that reads one item, which leads into the coded entry readers. A new field
 * therefore needs a member in the record and a row here.
 */
#include "mdacquisition.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

// The parameter only selects the overload and is never dereferenced, so a null pointer of the
// right type works too.
const FieldTable<SMDBasicPixelSpacingCalibrationMacro>& fieldTable(const SMDBasicPixelSpacingCalibrationMacro*)
{
    using R = SMDBasicPixelSpacingCalibrationMacro;
    using F = Fields<R>;
    // Built once, on the first call, and shared by later ones; callers get a const reference and
    // must not expect a table of their own.
    static const FieldTable<R> rows = {
        F::text(DCM_PixelSpacing, &R::PixelSpacing).named("PixelSpacing"),
        F::text(DCM_PixelSpacingCalibrationType, &R::PixelSpacingCalibrationType).named("PixelSpacingCalibrationType"),
        F::text(DCM_PixelSpacingCalibrationDescription, &R::PixelSpacingCalibrationDescription).named("PixelSpacingCalibrationDescription"),
    };
    return rows;
}

const FieldTable<SMDExposureIndexMacro>& fieldTable(const SMDExposureIndexMacro*)
{
    using R = SMDExposureIndexMacro;
    using F = Fields<R>;
    // All three indexes are kept as the decimal text of the file; nothing is converted to a number
    // here.
    static const FieldTable<R> rows = {
        F::text(DCM_ExposureIndex, &R::ExposureIndex).named("ExposureIndex"),
        F::text(DCM_TargetExposureIndex, &R::TargetExposureIndex).named("TargetExposureIndex"),
        F::text(DCM_DeviationIndex, &R::DeviationIndex).named("DeviationIndex"),
    };
    return rows;
}

const FieldTable<SMDGeneralAnatomyMacro>& fieldTable(const SMDGeneralAnatomyMacro*)
{
    using R = SMDGeneralAnatomyMacro;
    using F = Fields<R>;
    // The order of rows is the order of reading: regions come before structures, although the
    // record declares them the other way round.
    static const FieldTable<R> rows = {
        F::sequence(DCM_AnatomicRegionSequence, &R::AnatomicRegionSequence, &readAnatomicRegion).named("AnatomicRegionSequence"),
        F::sequence(DCM_PrimaryAnatomicStructureSequence, &R::PrimaryAnatomicStructureSequence,
                    &readPrimaryAnatomicStructure).named("PrimaryAnatomicStructureSequence"),
    };
    return rows;
}

const FieldTable<SMDViewCodeAndSliceProgression>& fieldTable(const SMDViewCodeAndSliceProgression*)
{
    using R = SMDViewCodeAndSliceProgression;
    using F = Fields<R>;
    // The direction row stands first for the same reason, ahead of the view codes.
    static const FieldTable<R> rows = {
        F::text(DCM_SliceProgressionDirection, &R::SliceProgressionDirection).named("SliceProgressionDirection"),
        F::sequence(DCM_ViewCodeSequence, &R::ViewCodeSequence, &readViewCode).named("ViewCodeSequence"),
    };
    return rows;
}

const FieldTable<SMDPatientSupportAndTableTop>& fieldTable(const SMDPatientSupportAndTableTop*)
{
    using R = SMDPatientSupportAndTableTop;
    using F = Fields<R>;
    // The decimal-string attributes are taken over as text. Pitch and roll are binary floats in
    // the file, so their rows name getFloat32 to fetch the value that is then stored as text.
    static const FieldTable<R> rows = {
        F::text(DCM_PatientSupportAngle, &R::PatientSupportAngle).named("PatientSupportAngle"),
        F::text(DCM_TableTopLongitudinalPosition, &R::TableTopLongitudinalPosition).named("TableTopLongitudinalPosition"),
        F::text(DCM_TableTopLateralPosition, &R::TableTopLateralPosition).named("TableTopLateralPosition"),
        F::number(DCM_TableTopPitchAngle, &R::TableTopPitchAngle, &KpDICOMFile::getFloat32).named("TableTopPitchAngle"),
        F::number(DCM_TableTopRollAngle, &R::TableTopRollAngle, &KpDICOMFile::getFloat32).named("TableTopRollAngle"),
    };
    return rows;
}

// The record argument serves twice: its type picks the table at compile time, and its address is
// where readFields puts the values. The result of readFields is passed on unchanged.
int readBasicPixelSpacingCalibrationMacro(KpDICOMFile* file, SMDBasicPixelSpacingCalibrationMacro* record) { return readFields(file, record, fieldTable(record)); }
int readExposureIndexMacro(KpDICOMFile* file, SMDExposureIndexMacro* record) { return readFields(file, record, fieldTable(record)); }
int readGeneralAnatomyMacro(KpDICOMFile* file, SMDGeneralAnatomyMacro* record) { return readFields(file, record, fieldTable(record)); }
int readViewCodeAndSliceProgression(KpDICOMFile* file, SMDViewCodeAndSliceProgression* record) { return readFields(file, record, fieldTable(record)); }
int readPatientSupportAndTableTop(KpDICOMFile* file, SMDPatientSupportAndTableTop* record) { return readFields(file, record, fieldTable(record)); }

} // namespace NSDICOMWRAPPER
