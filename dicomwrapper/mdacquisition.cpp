#include "mdacquisition.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SMDBasicPixelSpacingCalibrationMacro>& fieldTable(const SMDBasicPixelSpacingCalibrationMacro*)
{
    using R = SMDBasicPixelSpacingCalibrationMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_PixelSpacing, &R::PixelSpacing),
        F::text(DCM_PixelSpacingCalibrationType, &R::PixelSpacingCalibrationType),
        F::text(DCM_PixelSpacingCalibrationDescription, &R::PixelSpacingCalibrationDescription),
    };
    return rows;
}

const FieldTable<SMDExposureIndexMacro>& fieldTable(const SMDExposureIndexMacro*)
{
    using R = SMDExposureIndexMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_ExposureIndex, &R::ExposureIndex),
        F::text(DCM_TargetExposureIndex, &R::TargetExposureIndex),
        F::text(DCM_DeviationIndex, &R::DeviationIndex),
    };
    return rows;
}

const FieldTable<SMDGeneralAnatomyMacro>& fieldTable(const SMDGeneralAnatomyMacro*)
{
    using R = SMDGeneralAnatomyMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::sequence(DCM_AnatomicRegionSequence, &R::AnatomicRegionSequence, &readAnatomicRegion),
        F::sequence(DCM_PrimaryAnatomicStructureSequence, &R::PrimaryAnatomicStructureSequence,
                    &readPrimaryAnatomicStructure),
    };
    return rows;
}

const FieldTable<SMDViewCodeAndSliceProgression>& fieldTable(const SMDViewCodeAndSliceProgression*)
{
    using R = SMDViewCodeAndSliceProgression;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_SliceProgressionDirection, &R::SliceProgressionDirection),
        F::sequence(DCM_ViewCodeSequence, &R::ViewCodeSequence, &readViewCode),
    };
    return rows;
}

const FieldTable<SMDPatientSupportAndTableTop>& fieldTable(const SMDPatientSupportAndTableTop*)
{
    using R = SMDPatientSupportAndTableTop;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_PatientSupportAngle, &R::PatientSupportAngle),
        F::text(DCM_TableTopLongitudinalPosition, &R::TableTopLongitudinalPosition),
        F::text(DCM_TableTopLateralPosition, &R::TableTopLateralPosition),
        F::number(DCM_TableTopPitchAngle, &R::TableTopPitchAngle, &KpDICOMFile::getFloat32),
        F::number(DCM_TableTopRollAngle, &R::TableTopRollAngle, &KpDICOMFile::getFloat32),
    };
    return rows;
}

int readBasicPixelSpacingCalibrationMacro(KpDICOMFile* file, SMDBasicPixelSpacingCalibrationMacro* record) { return readFields(file, record, fieldTable(record)); }
int readExposureIndexMacro(KpDICOMFile* file, SMDExposureIndexMacro* record) { return readFields(file, record, fieldTable(record)); }
int readGeneralAnatomyMacro(KpDICOMFile* file, SMDGeneralAnatomyMacro* record) { return readFields(file, record, fieldTable(record)); }
int readViewCodeAndSliceProgression(KpDICOMFile* file, SMDViewCodeAndSliceProgression* record) { return readFields(file, record, fieldTable(record)); }
int readPatientSupportAndTableTop(KpDICOMFile* file, SMDPatientSupportAndTableTop* record) { return readFields(file, record, fieldTable(record)); }

} // namespace NSDICOMWRAPPER
