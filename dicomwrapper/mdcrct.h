#pragma once
// CR Image, CR Series and CT Image modules.

#include "mdacquisition.h"

namespace NSDICOMWRAPPER {

// CR Image module: pixel spacing calibration, general anatomy and exposure index
// (the bases, read last in that order) and, in reading order:
//   KVP (0018,0060) DS, Plate ID (0018,1004) LO, Distance Source to Detector (0018,1110) DS,
//   Distance Source to Patient (0018,1111) DS, Exposure Time (0018,1150) IS,
//   X-Ray Tube Current (0018,1151) IS, Exposure (0018,1152) IS, Exposure in uAs (0018,1153) IS,
//   Imager Pixel Spacing (0018,1164) DS, Generator Power (0018,1170) IS,
//   Acquisition Device Processing Description (0018,1400) LO,
//   Acquisition Device Processing Code (0018,1401) LO, Cassette Orientation (0018,1402) CS,
//   Cassette Size (0018,1403) CS, Exposures on Plate (0018,1404) US, decimal text,
//   Relative X-Ray Exposure (0018,1405) IS, Sensitivity (0018,6000) DS
struct SMDCRImage : SMDBasicPixelSpacingCalibrationMacro, SMDGeneralAnatomyMacro, SMDExposureIndexMacro
{
    std::string KVP;
    std::string PlateID;
    std::string DistanceSourceToDetector;
    std::string DistanceSourceToPatient;
    std::string ExposureTime;
    std::string XRayTubeCurrent;
    std::string Exposure;
    std::string ExposureInuAs;
    std::string ImagerPixelSpacing;
    std::string GeneratorPower;
    std::string AcquisitionDeviceProcessingDescription;
    std::string AcquisitionDeviceProcessingCode;
    std::string CassetteOrientation;
    std::string CassetteSize;
    std::string ExposuresOnPlate;
    std::string RelativeXRayExposure;
    std::string Sensitivity;
};

// CR Series module, read with the general series of CR objects:
//   Filter Type (0018,1160) SH, Collimator/grid Name (0018,1180) SH, Focal Spot(s) (0018,1190) DS,
//   Plate Type (0018,1260) SH, Phosphor Type (0018,1261) LO
struct SMDCRSeries
{
    std::string FilterType;
    std::string CollimatorGridName;
    std::string FocalSpots;
    std::string PlateType;
    std::string PhosphorType;
};

// Item of the CT Additional X-Ray Source Sequence (0018,9360):
//   KVP (0018,0060) DS, Data Collection Diameter (0018,0090) DS, Filter Type (0018,1160) SH,
//   Focal Spot(s) (0018,1190) DS, Filter Material (0018,7050) CS,
//   X-Ray Tube Current in mA (0018,9330) FD, Exposure in mAs (0018,9332) FD,
//   Energy Weighting Factor (0018,9353) FL; the binary numbers as text
struct SSQCTAdditionalXRaySource
{
    std::string KVP;
    std::string DataCollectionDiameter;
    std::string FilterType;
    std::string FocalSpots;
    std::string FilterMaterial;
    std::string XRayTubeCurrentInmA;
    std::string ExposureInmAs;
    std::string EnergyWeightingFactor;
};

// CT Image module: general anatomy, view code and slice progression, patient support
// and table top (the bases, read last in that order) and:
//   Scan Options (0018,0022) CS, KVP (0018,0060) DS, Data Collection Diameter (0018,0090) DS,
//   Reconstruction Diameter (0018,1100) DS, Distance Source to Detector (0018,1110) DS,
//   Distance Source to Patient (0018,1111) DS, Gantry/Detector Tilt (0018,1120) DS,
//   Table Height (0018,1130) DS, Rotation Direction (0018,1140) CS, Exposure Time (0018,1150) IS,
//   X-Ray Tube Current (0018,1151) IS, Exposure (0018,1152) IS, Exposure in uAs (0018,1153) IS,
//   Filter Type (0018,1160) SH, Generator Power (0018,1170) IS, Focal Spot(s) (0018,1190) DS,
//   Convolution Kernel (0018,1210) SH, Revolution Time (0018,9305) FD,
//   Single Collimation Width (0018,9306) FD, Total Collimation Width (0018,9307) FD,
//   Table Speed (0018,9309) FD, Table Feed per Rotation (0018,9310) FD,
//   Spiral Pitch Factor (0018,9311) FD, Data Collection Center (Patient) (0018,9313) FD list,
//   Reconstruction Target Center (Patient) (0018,9318) FD list,
//   Exposure Modulation Type (0018,9323) CS, Estimated Dose Saving (0018,9324) FD,
//   CTDIvol (0018,9345) FD, CTDI Phantom Type Code Sequence (0018,9346) SQ,
//   Calcium Scoring Mass Factor Patient (0018,9351) FL,
//   Calcium Scoring Mass Factor Device (0018,9352) FL list, Energy Weighting Factor (0018,9353) FL,
//   CT Additional X-Ray Source Sequence (0018,9360) SQ, Isocenter Position (300A,012C) DS
// FD and FL values are kept as text with six significant digits, lists a text per value.
struct SMDCTImage : SMDGeneralAnatomyMacro, SMDViewCodeAndSliceProgression, SMDPatientSupportAndTableTop
{
    std::string ScanOptions;
    std::string KVP;
    std::string DataCollectionDiameter;
    std::string ReconstructionDiameter;
    std::string DistanceSourceToDetector;
    std::string DistanceSourceToPatient;
    std::string GantryDetectorTilt;
    std::string TableHeight;
    std::string RotationDirection;
    std::string ExposureTime;
    std::string XRayTubeCurrent;
    std::string Exposure;
    std::string ExposureInuAs;
    std::string FilterType;
    std::string GeneratorPower;
    std::string FocalSpots;
    std::string ConvolutionKernel;
    std::string RevolutionTime;
    std::string SingleCollimationWidth;
    std::string TotalCollimationWidth;
    std::string TableSpeed;
    std::string TableFeedPerRotation;
    std::string SpiralPitchFactor;
    std::vector<std::string> DataCollectionCenterPatient;
    std::vector<std::string> ReconstructionTargetCenterPatient;
    std::string ExposureModulationType;
    std::string EstimatedDoseSaving;
    std::string CTDIvol;
    std::vector<SMDCodeSequenceMacro> CTDIPhantomTypeCodeSequence;
    std::string CalciumScoringMassFactorPatient;
    std::vector<std::string> CalciumScoringMassFactorDevice;
    std::string EnergyWeightingFactor;
    std::vector<SSQCTAdditionalXRaySource> CTAdditionalXRaySourceSequence;
    std::string IsocenterPosition;
};

DICOMWRAPPER_EXPORT const FieldTable<SMDCRImage>& fieldTable(const SMDCRImage*);
DICOMWRAPPER_EXPORT const FieldTable<SMDCRSeries>& fieldTable(const SMDCRSeries*);
DICOMWRAPPER_EXPORT const FieldTable<SSQCTAdditionalXRaySource>& fieldTable(const SSQCTAdditionalXRaySource*);
DICOMWRAPPER_EXPORT const FieldTable<SMDCTImage>& fieldTable(const SMDCTImage*);

DICOMWRAPPER_EXPORT int readCRImage(KpDICOMFile* file, SMDCRImage* record);
DICOMWRAPPER_EXPORT int readCRSeries(KpDICOMFile* file, SMDCRSeries* record);
DICOMWRAPPER_EXPORT int readCTAdditionalXRaySource(KpDICOMFile* file, SSQCTAdditionalXRaySource* record);
DICOMWRAPPER_EXPORT int readCTImage(KpDICOMFile* file, SMDCTImage* record);

} // namespace NSDICOMWRAPPER
