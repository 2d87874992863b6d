#include "mdcrct.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SMDCRImage>& fieldTable(const SMDCRImage*)
{
    using R = SMDCRImage;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_KVP, &R::KVP),
        F::text(DCM_PlateID, &R::PlateID),
        F::text(DCM_DistanceSourceToDetector, &R::DistanceSourceToDetector),
        F::text(DCM_DistanceSourceToPatient, &R::DistanceSourceToPatient),
        F::text(DCM_ExposureTime, &R::ExposureTime),
        F::text(DCM_XRayTubeCurrent, &R::XRayTubeCurrent),
        F::text(DCM_Exposure, &R::Exposure),
        F::text(DCM_ExposureInuAs, &R::ExposureInuAs),
        F::text(DCM_ImagerPixelSpacing, &R::ImagerPixelSpacing),
        F::text(DCM_GeneratorPower, &R::GeneratorPower),
        F::text(DCM_AcquisitionDeviceProcessingDescription, &R::AcquisitionDeviceProcessingDescription),
        F::text(DCM_AcquisitionDeviceProcessingCode, &R::AcquisitionDeviceProcessingCode),
        F::text(DCM_CassetteOrientation, &R::CassetteOrientation),
        F::text(DCM_CassetteSize, &R::CassetteSize),
        F::number(DCM_ExposuresOnPlate, &R::ExposuresOnPlate, &KpDICOMFile::getUint16),
        F::text(DCM_RelativeXRayExposure, &R::RelativeXRayExposure),
        F::text(DCM_Sensitivity, &R::Sensitivity),
        F::base(&readBasicPixelSpacingCalibrationMacro),
        F::base(&readGeneralAnatomyMacro),
        F::base(&readExposureIndexMacro),
    };
    return rows;
}

const FieldTable<SMDCRSeries>& fieldTable(const SMDCRSeries*)
{
    using R = SMDCRSeries;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_FilterType, &R::FilterType),
        F::text(DCM_CollimatorGridName, &R::CollimatorGridName),
        F::text(DCM_FocalSpots, &R::FocalSpots),
        F::text(DCM_PlateType, &R::PlateType),
        F::text(DCM_PhosphorType, &R::PhosphorType),
    };
    return rows;
}

const FieldTable<SSQCTAdditionalXRaySource>& fieldTable(const SSQCTAdditionalXRaySource*)
{
    using R = SSQCTAdditionalXRaySource;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_KVP, &R::KVP),
        F::text(DCM_DataCollectionDiameter, &R::DataCollectionDiameter),
        F::text(DCM_FilterType, &R::FilterType),
        F::text(DCM_FocalSpots, &R::FocalSpots),
        F::text(DCM_FilterMaterial, &R::FilterMaterial),
        F::number(DCM_XRayTubeCurrentInmA, &R::XRayTubeCurrentInmA, &KpDICOMFile::getFloat64),
        F::number(DCM_ExposureInmAs, &R::ExposureInmAs, &KpDICOMFile::getFloat64),
        F::number(DCM_EnergyWeightingFactor, &R::EnergyWeightingFactor, &KpDICOMFile::getFloat32),
    };
    return rows;
}

const FieldTable<SMDCTImage>& fieldTable(const SMDCTImage*)
{
    using R = SMDCTImage;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_ScanOptions, &R::ScanOptions),
        F::text(DCM_KVP, &R::KVP),
        F::text(DCM_DataCollectionDiameter, &R::DataCollectionDiameter),
        F::text(DCM_ReconstructionDiameter, &R::ReconstructionDiameter),
        F::text(DCM_DistanceSourceToDetector, &R::DistanceSourceToDetector),
        F::text(DCM_DistanceSourceToPatient, &R::DistanceSourceToPatient),
        F::text(DCM_GantryDetectorTilt, &R::GantryDetectorTilt),
        F::text(DCM_TableHeight, &R::TableHeight),
        F::text(DCM_RotationDirection, &R::RotationDirection),
        F::text(DCM_ExposureTime, &R::ExposureTime),
        F::text(DCM_XRayTubeCurrent, &R::XRayTubeCurrent),
        F::text(DCM_Exposure, &R::Exposure),
        F::text(DCM_ExposureInuAs, &R::ExposureInuAs),
        F::text(DCM_FilterType, &R::FilterType),
        F::text(DCM_GeneratorPower, &R::GeneratorPower),
        F::text(DCM_FocalSpots, &R::FocalSpots),
        F::text(DCM_ConvolutionKernel, &R::ConvolutionKernel),
        F::number(DCM_RevolutionTime, &R::RevolutionTime, &KpDICOMFile::getFloat64),
        F::number(DCM_SingleCollimationWidth, &R::SingleCollimationWidth, &KpDICOMFile::getFloat64),
        F::number(DCM_TotalCollimationWidth, &R::TotalCollimationWidth, &KpDICOMFile::getFloat64),
        F::number(DCM_TableSpeed, &R::TableSpeed, &KpDICOMFile::getFloat64),
        F::number(DCM_TableFeedPerRotation, &R::TableFeedPerRotation, &KpDICOMFile::getFloat64),
        F::number(DCM_SpiralPitchFactor, &R::SpiralPitchFactor, &KpDICOMFile::getFloat64),
        F::numbers(DCM_DataCollectionCenterPatient, &R::DataCollectionCenterPatient, &KpDICOMFile::getFloat64Array),
        F::numbers(DCM_ReconstructionTargetCenterPatient, &R::ReconstructionTargetCenterPatient,
                   &KpDICOMFile::getFloat64Array),
        F::text(DCM_ExposureModulationType, &R::ExposureModulationType),
        F::number(DcmTagKey(0x0018, 0x9324), &R::EstimatedDoseSaving, &KpDICOMFile::getFloat64),
        F::number(DCM_CTDIvol, &R::CTDIvol, &KpDICOMFile::getFloat64),
        F::number(DCM_CalciumScoringMassFactorPatient, &R::CalciumScoringMassFactorPatient, &KpDICOMFile::getFloat32),
        F::numbers(DCM_CalciumScoringMassFactorDevice, &R::CalciumScoringMassFactorDevice, &KpDICOMFile::getFloat32Array),
        F::number(DCM_EnergyWeightingFactor, &R::EnergyWeightingFactor, &KpDICOMFile::getFloat32),
        F::text(DCM_IsocenterPosition, &R::IsocenterPosition),
        F::sequence(DCM_CTDIPhantomTypeCodeSequence, &R::CTDIPhantomTypeCodeSequence, &readCodeSequenceMacro),
        F::sequence(DCM_CTAdditionalXRaySourceSequence, &R::CTAdditionalXRaySourceSequence, &readCTAdditionalXRaySource),
        F::base(&readGeneralAnatomyMacro),
        F::base(&readViewCodeAndSliceProgression),
        F::base(&readPatientSupportAndTableTop),
    };
    return rows;
}

int readCRImage(KpDICOMFile* file, SMDCRImage* record) { return readFields(file, record, fieldTable(record)); }
int readCRSeries(KpDICOMFile* file, SMDCRSeries* record) { return readFields(file, record, fieldTable(record)); }
int readCTAdditionalXRaySource(KpDICOMFile* file, SSQCTAdditionalXRaySource* record) { return readFields(file, record, fieldTable(record)); }
int readCTImage(KpDICOMFile* file, SMDCTImage* record) { return readFields(file, record, fieldTable(record)); }

} // namespace NSDICOMWRAPPER
