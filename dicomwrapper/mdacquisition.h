#pragma once
// Acquisition and anatomy macros that several image module records begin with.

#include "mdcodedentries.h"

namespace NSDICOMWRAPPER {

// Basic Pixel Spacing Calibration Macro:
//   Pixel Spacing                         (0028,0030) DS, row\column as one text
//   Pixel Spacing Calibration Type        (0028,0A02) CS
//   Pixel Spacing Calibration Description (0028,0A04) LO
struct SMDBasicPixelSpacingCalibrationMacro
{
    std::string PixelSpacing;
    std::string PixelSpacingCalibrationType;
    std::string PixelSpacingCalibrationDescription;
};

// Exposure Index Macro:
//   Exposure Index                        (0018,1411) DS
//   Target Exposure Index                 (0018,1412) DS
//   Deviation Index                       (0018,1413) DS
struct SMDExposureIndexMacro
{
    std::string ExposureIndex;
    std::string TargetExposureIndex;
    std::string DeviationIndex;
};

// General Anatomy Macro; the regions are read before the structures:
//   Primary Anatomic Structure Sequence   (0008,2228) SQ
//   Anatomic Region Sequence              (0008,2218) SQ
struct SMDGeneralAnatomyMacro
{
    std::vector<SSQPrimaryAnatomicStructure> PrimaryAnatomicStructureSequence;
    std::vector<SSQAnatomicRegion> AnatomicRegionSequence;
};

// View code and slice progression; the direction is read first:
//   View Code Sequence                    (0054,0220) SQ
//   Slice Progression Direction           (0054,0500) CS
struct SMDViewCodeAndSliceProgression
{
    std::vector<SSQViewCode> ViewCodeSequence;
    std::string SliceProgressionDirection;
};

// Patient support and table top:
//   Patient Support Angle                 (300A,0122) DS
//   Table Top Longitudinal Position       (300A,0129) DS
//   Table Top Lateral Position            (300A,012A) DS
//   Table Top Pitch Angle                 (300A,0140) FL, first value as text
//   Table Top Roll Angle                  (300A,0144) FL, first value as text
struct SMDPatientSupportAndTableTop
{
    std::string PatientSupportAngle;
    std::string TableTopLongitudinalPosition;
    std::string TableTopLateralPosition;
    std::string TableTopPitchAngle;
    std::string TableTopRollAngle;
};

DICOMWRAPPER_EXPORT const FieldTable<SMDBasicPixelSpacingCalibrationMacro>& fieldTable(const SMDBasicPixelSpacingCalibrationMacro*);
DICOMWRAPPER_EXPORT const FieldTable<SMDExposureIndexMacro>& fieldTable(const SMDExposureIndexMacro*);
DICOMWRAPPER_EXPORT const FieldTable<SMDGeneralAnatomyMacro>& fieldTable(const SMDGeneralAnatomyMacro*);
DICOMWRAPPER_EXPORT const FieldTable<SMDViewCodeAndSliceProgression>& fieldTable(const SMDViewCodeAndSliceProgression*);
DICOMWRAPPER_EXPORT const FieldTable<SMDPatientSupportAndTableTop>& fieldTable(const SMDPatientSupportAndTableTop*);

DICOMWRAPPER_EXPORT int readBasicPixelSpacingCalibrationMacro(KpDICOMFile* file, SMDBasicPixelSpacingCalibrationMacro* record);
DICOMWRAPPER_EXPORT int readExposureIndexMacro(KpDICOMFile* file, SMDExposureIndexMacro* record);
DICOMWRAPPER_EXPORT int readGeneralAnatomyMacro(KpDICOMFile* file, SMDGeneralAnatomyMacro* record);
DICOMWRAPPER_EXPORT int readViewCodeAndSliceProgression(KpDICOMFile* file, SMDViewCodeAndSliceProgression* record);
DICOMWRAPPER_EXPORT int readPatientSupportAndTableTop(KpDICOMFile* file, SMDPatientSupportAndTableTop* record);

} // namespace NSDICOMWRAPPER
