#pragma once
// General Series and General Equipment modules, read once per series with the
// image kind of its first file.

#include "mdcrct.h"
#include "mdimagemodules.h"
#include "mdprocedure.h"

namespace NSDICOMWRAPPER {

// General Series module: the performed procedure step summary (the base) and, texts
// first, then the two US/SS values, the sequences, the base, and for CR objects the CR series:
//   Series Date (0008,0021) DA, Series Time (0008,0031) TM, Modality (0008,0060) CS,
//   Series Description (0008,103E) LO, Series Description Code Sequence (0008,103F) SQ, content items,
//   Performing Physician's Name (0008,1050) PN, Performing Physician Identification Sequence (0008,1052) SQ,
//   Operators' Name (0008,1070) PN, Operator Identification Sequence (0008,1072) SQ,
//   Referenced Performed Procedure Step Sequence (0008,1111) SQ, Related Series Sequence (0008,1250) SQ,
//   Anatomical Orientation Type (0010,2210) CS, Body Part Examined (0018,0015) CS,
//   Protocol Name (0018,1030) LO, Patient Position (0018,5100) CS, Series Instance UID (0020,000E) UI,
//   Series Number (0020,0011) IS, Laterality (0020,0060) CS,
//   Smallest/Largest Pixel Value in Series (0028,0108)/(0028,0109) US or SS, VR index and text,
//   Request Attributes Sequence (0040,0275) SQ
struct SMDGeneralSeries : SMDPerformedProcedureStepSummaryMacro
{
    std::string SeriesDate;
    std::string SeriesTime;
    std::string Modality;
    std::string SeriesDescription;
    std::vector<SMDContentItemMacro> SeriesDescriptionCodeSequence;
    std::string PerformingPhysicianName;
    std::vector<SMDPersonIdentificationMacro> PerformingPhysicianIdentificationSequence;
    std::string OperatorsName;
    std::vector<SMDPersonIdentificationMacro> OperatorIdentificationSequence;
    std::vector<SMDSOPInstanceReferenceMacro> ReferencedPerformedProcedureStepSequence;
    std::vector<SSQRelatedSeries> RelatedSeriesSequence;
    std::string AnatomicalOrientationType;
    std::string BodyPartExamined;
    std::string ProtocolName;
    std::string PatientPosition;
    std::string SeriesInstanceUID;
    std::string SeriesNumber;
    std::string Laterality;
    Sint32 SmallestPixelValueInSeriesVR = 0;
    std::string SmallestPixelValueInSeries;
    Sint32 LargestPixelValueInSeriesVR = 0;
    std::string LargestPixelValueInSeries;
    std::vector<SSQRequestAttributes> RequestAttributesSequence;
    SMDCRSeries CRSeries;
};

// General Equipment module; for secondary capture objects also the SC equipment:
//   Manufacturer (0008,0070) LO, Institution Name (0008,0080) LO, Institution Address (0008,0081) ST,
//   Station Name (0008,1010) SH, Institutional Department Name (0008,1040) LO,
//   Manufacturer's Model Name (0008,1090) LO, Device Serial Number (0018,1000) LO,
//   Gantry ID (0018,1008) LO, Software Versions (0018,1020) LO, Spatial Resolution (0018,1050) DS,
//   Date of Last Calibration (0018,1200) DA, Time of Last Calibration (0018,1201) TM,
//   Pixel Padding Value (0028,0120) US or SS, VR index and text
struct SMDGeneralEquipment
{
    std::string Manufacturer;
    std::string InstitutionName;
    std::string InstitutionAddress;
    std::string StationName;
    std::string InstitutionalDepartmentName;
    std::string ManufacturerModelName;
    std::string DeviceSerialNumber;
    std::string GantryID;
    std::string SoftwareVersions;
    std::string SpatialResolution;
    std::string DateOfLastCalibration;
    std::string TimeOfLastCalibration;
    Sint32 PixelPaddingValueVR = 0;
    std::string PixelPaddingValue;
    SMDSCEquipment SCEquipment;
};

DICOMWRAPPER_EXPORT const FieldTable<SMDGeneralSeries>& fieldTable(const SMDGeneralSeries*);
DICOMWRAPPER_EXPORT const FieldTable<SMDGeneralEquipment>& fieldTable(const SMDGeneralEquipment*);

DICOMWRAPPER_EXPORT int readGeneralSeries(KpDICOMFile* file, SMDGeneralSeries* record, int imageKind);
DICOMWRAPPER_EXPORT int readGeneralEquipment(KpDICOMFile* file, SMDGeneralEquipment* record, int imageKind);

} // namespace NSDICOMWRAPPER
