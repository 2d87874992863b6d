/*
 * Maps the DICOM attributes of a series and its equipment onto record members through two constant
 * tables, which the readers hand to readFields along with the caller's image kind. A row fills a
 * member from a tag, or passes work to another reader: for sequence items, the inherited step
 * summary, or the nested CR or SC record. The image kind selects the rows marked onlyFor, so a
 * caller has to pass the kind that belongs to the file.
 */
#include "mdseries.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

// The unnamed pointer only picks the overload by its type and is never dereferenced.
// SMDGeneralSeries also converts to its base type, but overload resolution prefers the exact match
// declared here.
const FieldTable<SMDGeneralSeries>& fieldTable(const SMDGeneralSeries*)
{
    using R = SMDGeneralSeries;
    using F = Fields<R>;
    // Built on the first call and reused afterwards. Rows follow the reading order stated in the
    // header, not the member order of the struct. The base row carries neither tag nor name,
    // because its reader fills the inherited members of this same record. The smallest and largest
    // pixel values need two members each: the text alone does not tell whether the file held US or
    // SS.
    static const FieldTable<R> rows = {
        F::text(DCM_SeriesDate, &R::SeriesDate).named("SeriesDate"),
        F::text(DCM_SeriesTime, &R::SeriesTime).named("SeriesTime"),
        F::text(DCM_Modality, &R::Modality).named("Modality"),
        F::text(DCM_SeriesDescription, &R::SeriesDescription).named("SeriesDescription"),
        F::text(DCM_PerformingPhysicianName, &R::PerformingPhysicianName).named("PerformingPhysicianName"),
        F::text(DCM_OperatorsName, &R::OperatorsName).named("OperatorsName"),
        F::text(DCM_AnatomicalOrientationType, &R::AnatomicalOrientationType).named("AnatomicalOrientationType"),
        F::text(DCM_BodyPartExamined, &R::BodyPartExamined).named("BodyPartExamined"),
        F::text(DCM_ProtocolName, &R::ProtocolName).named("ProtocolName"),
        F::text(DCM_PatientPosition, &R::PatientPosition).named("PatientPosition"),
        F::text(DCM_SeriesInstanceUID, &R::SeriesInstanceUID).named("SeriesInstanceUID"),
        F::text(DCM_SeriesNumber, &R::SeriesNumber).named("SeriesNumber"),
        F::text(DCM_Laterality, &R::Laterality).named("Laterality"),
        F::vrNumber(DCM_SmallestPixelValueInSeries, &R::SmallestPixelValueInSeriesVR, &R::SmallestPixelValueInSeries).named("SmallestPixelValueInSeries"),
        F::vrNumber(DCM_LargestPixelValueInSeries, &R::LargestPixelValueInSeriesVR, &R::LargestPixelValueInSeries).named("LargestPixelValueInSeries"),
        F::sequence(DCM_SeriesDescriptionCodeSequence, &R::SeriesDescriptionCodeSequence, &readContentItemMacro).named("SeriesDescriptionCodeSequence"),
        F::sequence(DCM_PerformingPhysicianIdentificationSequence, &R::PerformingPhysicianIdentificationSequence,
                    &readPersonIdentificationMacro).named("PerformingPhysicianIdentificationSequence"),
        F::sequence(DCM_OperatorIdentificationSequence, &R::OperatorIdentificationSequence,
                    &readPersonIdentificationMacro).named("OperatorIdentificationSequence"),
        F::sequence(DCM_ReferencedPerformedProcedureStepSequence, &R::ReferencedPerformedProcedureStepSequence,
                    &readSOPInstanceReferenceMacro).named("ReferencedPerformedProcedureStepSequence"),
        F::sequence(DCM_RelatedSeriesSequence, &R::RelatedSeriesSequence, &readRelatedSeries).named("RelatedSeriesSequence"),
        F::sequence(DCM_RequestAttributesSequence, &R::RequestAttributesSequence, &readRequestAttributes).named("RequestAttributesSequence"),
        F::base(&readPerformedProcedureStepSummaryMacro),
        F::member(&R::CRSeries, &readCRSeries).onlyFor(eImageKindCR),
    };
    return rows;
}

const FieldTable<SMDGeneralEquipment>& fieldTable(const SMDGeneralEquipment*)
{
    using R = SMDGeneralEquipment;
    using F = Fields<R>;
    // The padding value keeps its VR index because the same 16 bits read differently: F830 is
    // 63536 as US and -2000 as SS. The last row has no tag of its own; it passes the nested
    // SCEquipment member to its reader, for secondary capture only.
    static const FieldTable<R> rows = {
        F::text(DCM_Manufacturer, &R::Manufacturer).named("Manufacturer"),
        F::text(DCM_InstitutionName, &R::InstitutionName).named("InstitutionName"),
        F::text(DCM_InstitutionAddress, &R::InstitutionAddress).named("InstitutionAddress"),
        F::text(DCM_StationName, &R::StationName).named("StationName"),
        F::text(DCM_InstitutionalDepartmentName, &R::InstitutionalDepartmentName).named("InstitutionalDepartmentName"),
        F::text(DCM_ManufacturerModelName, &R::ManufacturerModelName).named("ManufacturerModelName"),
        F::text(DCM_DeviceSerialNumber, &R::DeviceSerialNumber).named("DeviceSerialNumber"),
        F::text(DCM_GantryID, &R::GantryID).named("GantryID"),
        F::text(DCM_SoftwareVersions, &R::SoftwareVersions).named("SoftwareVersions"),
        F::text(DCM_SpatialResolution, &R::SpatialResolution).named("SpatialResolution"),
        F::text(DCM_DateOfLastCalibration, &R::DateOfLastCalibration).named("DateOfLastCalibration"),
        F::text(DCM_TimeOfLastCalibration, &R::TimeOfLastCalibration).named("TimeOfLastCalibration"),
        F::vrNumber(DCM_PixelPaddingValue, &R::PixelPaddingValueVR, &R::PixelPaddingValue).named("PixelPaddingValue"),
        F::member(&R::SCEquipment, &readSCEquipment).onlyFor(eImageKindSC),
    };
    return rows;
}

// The result of readFields is returned unchanged. With a kind other than eImageKindCR the CRSeries
// row does not apply.
int readGeneralSeries(KpDICOMFile* file, SMDGeneralSeries* record, int imageKind)
{
    return readFields(file, record, fieldTable(record), imageKind);
}

// Works like readGeneralSeries, except that the kind that matters here is eImageKindSC.
int readGeneralEquipment(KpDICOMFile* file, SMDGeneralEquipment* record, int imageKind)
{
    return readFields(file, record, fieldTable(record), imageKind);
}

} // namespace NSDICOMWRAPPER
