/*
 * Builds the field tables that drive the reading of CR images, CR series, CT images and the items
 * of the CT additional X-ray source sequence. A row ties a DICOM tag to a record member and, for
 * binary numbers, to the KpDICOMFile getter of the matching type; a base row hands over to the
 * reader of an inherited part. The read functions at the end pick a table by the type of the
 * record pointer, pass it to readFields with the file and the record, and return its result. Each
 * table is built on first use and shared by later calls.
 */
#include "mdcrct.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

// The parameter has no name and is never read: its type alone selects this overload, so the
// record's content does not matter here. DS and IS attributes are character strings in DICOM and
// get text rows, while Exposures on Plate is a binary US and needs a number row with getUint16.
const FieldTable<SMDCRImage>& fieldTable(const SMDCRImage*)
{
    using R = SMDCRImage;
    using F = Fields<R>;
    // Row order is reading order, so the three base rows have to stay last, in the order the
    // header gives. The table is a local static: the first call builds it, with thread-safe
    // initialization since C++11, and the returned reference stays valid after the function ends.
    static const FieldTable<R> rows = {
        F::text(DCM_KVP, &R::KVP).named("KVP"),
        F::text(DCM_PlateID, &R::PlateID).named("PlateID"),
        F::text(DCM_DistanceSourceToDetector, &R::DistanceSourceToDetector).named("DistanceSourceToDetector"),
        F::text(DCM_DistanceSourceToPatient, &R::DistanceSourceToPatient).named("DistanceSourceToPatient"),
        F::text(DCM_ExposureTime, &R::ExposureTime).named("ExposureTime"),
        F::text(DCM_XRayTubeCurrent, &R::XRayTubeCurrent).named("XRayTubeCurrent"),
        F::text(DCM_Exposure, &R::Exposure).named("Exposure"),
        F::text(DCM_ExposureInuAs, &R::ExposureInuAs).named("ExposureInuAs"),
        F::text(DCM_ImagerPixelSpacing, &R::ImagerPixelSpacing).named("ImagerPixelSpacing"),
        F::text(DCM_GeneratorPower, &R::GeneratorPower).named("GeneratorPower"),
        F::text(DCM_AcquisitionDeviceProcessingDescription, &R::AcquisitionDeviceProcessingDescription).named("AcquisitionDeviceProcessingDescription"),
        F::text(DCM_AcquisitionDeviceProcessingCode, &R::AcquisitionDeviceProcessingCode).named("AcquisitionDeviceProcessingCode"),
        F::text(DCM_CassetteOrientation, &R::CassetteOrientation).named("CassetteOrientation"),
        F::text(DCM_CassetteSize, &R::CassetteSize).named("CassetteSize"),
        F::number(DCM_ExposuresOnPlate, &R::ExposuresOnPlate, &KpDICOMFile::getUint16).named("ExposuresOnPlate"),
        F::text(DCM_RelativeXRayExposure, &R::RelativeXRayExposure).named("RelativeXRayExposure"),
        F::text(DCM_Sensitivity, &R::Sensitivity).named("Sensitivity"),
        F::base(&readBasicPixelSpacingCalibrationMacro),
        F::base(&readGeneralAnatomyMacro),
        F::base(&readExposureIndexMacro),
    };
    return rows;
}

// A table without getters or base rows, because the five attributes are text and SMDCRSeries
// inherits nothing. A member added to the struct also needs a row here, or readCRSeries leaves it
// as it was.
const FieldTable<SMDCRSeries>& fieldTable(const SMDCRSeries*)
{
    using R = SMDCRSeries;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_FilterType, &R::FilterType).named("FilterType"),
        F::text(DCM_CollimatorGridName, &R::CollimatorGridName).named("CollimatorGridName"),
        F::text(DCM_FocalSpots, &R::FocalSpots).named("FocalSpots"),
        F::text(DCM_PlateType, &R::PlateType).named("PlateType"),
        F::text(DCM_PhosphorType, &R::PhosphorType).named("PhosphorType"),
    };
    return rows;
}

// Table for one sequence item. It is reached through the CTAdditionalXRaySourceSequence row of the
// SMDCTImage table, which names readCTAdditionalXRaySource as its item reader.
const FieldTable<SSQCTAdditionalXRaySource>& fieldTable(const SSQCTAdditionalXRaySource*)
{
    using R = SSQCTAdditionalXRaySource;
    using F = Fields<R>;
    // The getter has to fit the binary type of the attribute: tube current in mA and exposure in
    // mAs are FD and use getFloat64, the energy weighting factor is FL and uses getFloat32. The
    // target members are strings all the same.
    static const FieldTable<R> rows = {
        F::text(DCM_KVP, &R::KVP).named("KVP"),
        F::text(DCM_DataCollectionDiameter, &R::DataCollectionDiameter).named("DataCollectionDiameter"),
        F::text(DCM_FilterType, &R::FilterType).named("FilterType"),
        F::text(DCM_FocalSpots, &R::FocalSpots).named("FocalSpots"),
        F::text(DCM_FilterMaterial, &R::FilterMaterial).named("FilterMaterial"),
        F::number(DCM_XRayTubeCurrentInmA, &R::XRayTubeCurrentInmA, &KpDICOMFile::getFloat64).named("XRayTubeCurrentInmA"),
        F::number(DCM_ExposureInmAs, &R::ExposureInmAs, &KpDICOMFile::getFloat64).named("ExposureInmAs"),
        F::number(DCM_EnergyWeightingFactor, &R::EnergyWeightingFactor, &KpDICOMFile::getFloat32).named("EnergyWeightingFactor"),
    };
    return rows;
}

// KVP, filter type, focal spots and a few others also occur in SSQCTAdditionalXRaySource. The rows
// here fill the image record, the values of an additional source go to its own record in the
// vector.
const FieldTable<SMDCTImage>& fieldTable(const SMDCTImage*)
{
    using R = SMDCTImage;
    using F = Fields<R>;
    // A numbers row needs a vector member and an array getter, a sequence row a vector of records
    // and the reader for one item. The rows do not follow tag order throughout: the phantom type
    // sequence (0018,9346) comes after the isocenter position (300A,012C). Estimated Dose Saving
    // is given by its group and element numbers instead of a DCM_ constant.
    static const FieldTable<R> rows = {
        F::text(DCM_ScanOptions, &R::ScanOptions).named("ScanOptions"),
        F::text(DCM_KVP, &R::KVP).named("KVP"),
        F::text(DCM_DataCollectionDiameter, &R::DataCollectionDiameter).named("DataCollectionDiameter"),
        F::text(DCM_ReconstructionDiameter, &R::ReconstructionDiameter).named("ReconstructionDiameter"),
        F::text(DCM_DistanceSourceToDetector, &R::DistanceSourceToDetector).named("DistanceSourceToDetector"),
        F::text(DCM_DistanceSourceToPatient, &R::DistanceSourceToPatient).named("DistanceSourceToPatient"),
        F::text(DCM_GantryDetectorTilt, &R::GantryDetectorTilt).named("GantryDetectorTilt"),
        F::text(DCM_TableHeight, &R::TableHeight).named("TableHeight"),
        F::text(DCM_RotationDirection, &R::RotationDirection).named("RotationDirection"),
        F::text(DCM_ExposureTime, &R::ExposureTime).named("ExposureTime"),
        F::text(DCM_XRayTubeCurrent, &R::XRayTubeCurrent).named("XRayTubeCurrent"),
        F::text(DCM_Exposure, &R::Exposure).named("Exposure"),
        F::text(DCM_ExposureInuAs, &R::ExposureInuAs).named("ExposureInuAs"),
        F::text(DCM_FilterType, &R::FilterType).named("FilterType"),
        F::text(DCM_GeneratorPower, &R::GeneratorPower).named("GeneratorPower"),
        F::text(DCM_FocalSpots, &R::FocalSpots).named("FocalSpots"),
        F::text(DCM_ConvolutionKernel, &R::ConvolutionKernel).named("ConvolutionKernel"),
        F::number(DCM_RevolutionTime, &R::RevolutionTime, &KpDICOMFile::getFloat64).named("RevolutionTime"),
        F::number(DCM_SingleCollimationWidth, &R::SingleCollimationWidth, &KpDICOMFile::getFloat64).named("SingleCollimationWidth"),
        F::number(DCM_TotalCollimationWidth, &R::TotalCollimationWidth, &KpDICOMFile::getFloat64).named("TotalCollimationWidth"),
        F::number(DCM_TableSpeed, &R::TableSpeed, &KpDICOMFile::getFloat64).named("TableSpeed"),
        F::number(DCM_TableFeedPerRotation, &R::TableFeedPerRotation, &KpDICOMFile::getFloat64).named("TableFeedPerRotation"),
        F::number(DCM_SpiralPitchFactor, &R::SpiralPitchFactor, &KpDICOMFile::getFloat64).named("SpiralPitchFactor"),
        F::numbers(DCM_DataCollectionCenterPatient, &R::DataCollectionCenterPatient, &KpDICOMFile::getFloat64Array).named("DataCollectionCenterPatient"),
        F::numbers(DCM_ReconstructionTargetCenterPatient, &R::ReconstructionTargetCenterPatient,
                   &KpDICOMFile::getFloat64Array).named("ReconstructionTargetCenterPatient"),
        F::text(DCM_ExposureModulationType, &R::ExposureModulationType).named("ExposureModulationType"),
        F::number(DcmTagKey(0x0018, 0x9324), &R::EstimatedDoseSaving, &KpDICOMFile::getFloat64).named("EstimatedDoseSaving"),
        F::number(DCM_CTDIvol, &R::CTDIvol, &KpDICOMFile::getFloat64).named("CTDIvol"),
        F::number(DCM_CalciumScoringMassFactorPatient, &R::CalciumScoringMassFactorPatient, &KpDICOMFile::getFloat32).named("CalciumScoringMassFactorPatient"),
        F::numbers(DCM_CalciumScoringMassFactorDevice, &R::CalciumScoringMassFactorDevice, &KpDICOMFile::getFloat32Array).named("CalciumScoringMassFactorDevice"),
        F::number(DCM_EnergyWeightingFactor, &R::EnergyWeightingFactor, &KpDICOMFile::getFloat32).named("EnergyWeightingFactor"),
        F::text(DCM_IsocenterPosition, &R::IsocenterPosition).named("IsocenterPosition"),
        F::sequence(DCM_CTDIPhantomTypeCodeSequence, &R::CTDIPhantomTypeCodeSequence, &readCodeSequenceMacro).named("CTDIPhantomTypeCodeSequence"),
        F::sequence(DCM_CTAdditionalXRaySourceSequence, &R::CTAdditionalXRaySourceSequence, &readCTAdditionalXRaySource).named("CTAdditionalXRaySourceSequence"),
        F::base(&readGeneralAnatomyMacro),
        F::base(&readViewCodeAndSliceProgression),
        F::base(&readPatientSupportAndTableTop),
    };
    return rows;
}

// One call fills the whole record, inherited parts included, since the base rows of the table run
// their readers on the same object.
int readCRImage(KpDICOMFile* file, SMDCRImage* record) { return readFields(file, record, fieldTable(record)); }
int readCRSeries(KpDICOMFile* file, SMDCRSeries* record) { return readFields(file, record, fieldTable(record)); }
// Its address is stored in the SMDCTImage table as an item reader, so a change of signature has to
// fit F::sequence as well.
int readCTAdditionalXRaySource(KpDICOMFile* file, SSQCTAdditionalXRaySource* record) { return readFields(file, record, fieldTable(record)); }
int readCTImage(KpDICOMFile* file, SMDCTImage* record) { return readFields(file, record, fieldTable(record)); }

} // namespace NSDICOMWRAPPER
