#include "mdseries.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SMDGeneralSeries>& fieldTable(const SMDGeneralSeries*)
{
    using R = SMDGeneralSeries;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_SeriesDate, &R::SeriesDate),
        F::text(DCM_SeriesTime, &R::SeriesTime),
        F::text(DCM_Modality, &R::Modality),
        F::text(DCM_SeriesDescription, &R::SeriesDescription),
        F::text(DCM_PerformingPhysicianName, &R::PerformingPhysicianName),
        F::text(DCM_OperatorsName, &R::OperatorsName),
        F::text(DCM_AnatomicalOrientationType, &R::AnatomicalOrientationType),
        F::text(DCM_BodyPartExamined, &R::BodyPartExamined),
        F::text(DCM_ProtocolName, &R::ProtocolName),
        F::text(DCM_PatientPosition, &R::PatientPosition),
        F::text(DCM_SeriesInstanceUID, &R::SeriesInstanceUID),
        F::text(DCM_SeriesNumber, &R::SeriesNumber),
        F::text(DCM_Laterality, &R::Laterality),
        F::vrNumber(DCM_SmallestPixelValueInSeries, &R::SmallestPixelValueInSeriesVR, &R::SmallestPixelValueInSeries),
        F::vrNumber(DCM_LargestPixelValueInSeries, &R::LargestPixelValueInSeriesVR, &R::LargestPixelValueInSeries),
        F::sequence(DCM_SeriesDescriptionCodeSequence, &R::SeriesDescriptionCodeSequence, &readContentItemMacro),
        F::sequence(DCM_PerformingPhysicianIdentificationSequence, &R::PerformingPhysicianIdentificationSequence,
                    &readPersonIdentificationMacro),
        F::sequence(DCM_OperatorIdentificationSequence, &R::OperatorIdentificationSequence,
                    &readPersonIdentificationMacro),
        F::sequence(DCM_ReferencedPerformedProcedureStepSequence, &R::ReferencedPerformedProcedureStepSequence,
                    &readSOPInstanceReferenceMacro),
        F::sequence(DCM_RelatedSeriesSequence, &R::RelatedSeriesSequence, &readRelatedSeries),
        F::sequence(DCM_RequestAttributesSequence, &R::RequestAttributesSequence, &readRequestAttributes),
        F::base(&readPerformedProcedureStepSummaryMacro),
        F::member(&R::CRSeries, &readCRSeries).onlyFor(eImageKindCR),
    };
    return rows;
}

const FieldTable<SMDGeneralEquipment>& fieldTable(const SMDGeneralEquipment*)
{
    using R = SMDGeneralEquipment;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_Manufacturer, &R::Manufacturer),
        F::text(DCM_InstitutionName, &R::InstitutionName),
        F::text(DCM_InstitutionAddress, &R::InstitutionAddress),
        F::text(DCM_StationName, &R::StationName),
        F::text(DCM_InstitutionalDepartmentName, &R::InstitutionalDepartmentName),
        F::text(DCM_ManufacturerModelName, &R::ManufacturerModelName),
        F::text(DCM_DeviceSerialNumber, &R::DeviceSerialNumber),
        F::text(DCM_GantryID, &R::GantryID),
        F::text(DCM_SoftwareVersions, &R::SoftwareVersions),
        F::text(DCM_SpatialResolution, &R::SpatialResolution),
        F::text(DCM_DateOfLastCalibration, &R::DateOfLastCalibration),
        F::text(DCM_TimeOfLastCalibration, &R::TimeOfLastCalibration),
        F::vrNumber(DCM_PixelPaddingValue, &R::PixelPaddingValueVR, &R::PixelPaddingValue),
        F::member(&R::SCEquipment, &readSCEquipment).onlyFor(eImageKindSC),
    };
    return rows;
}

int readGeneralSeries(KpDICOMFile* file, SMDGeneralSeries* record, int imageKind)
{
    return readFields(file, record, fieldTable(record), imageKind);
}

int readGeneralEquipment(KpDICOMFile* file, SMDGeneralEquipment* record, int imageKind)
{
    return readFields(file, record, fieldTable(record), imageKind);
}

} // namespace NSDICOMWRAPPER
