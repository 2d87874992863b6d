#pragma once
// Image module records: General Image, Image Plane, Multi-frame, Image Pixel,
// VOI LUT with its items, the secondary capture modules and the additional
// image attributes kept for every object.

#include "mdacquisition.h"
#include "mdimagepixel.h"
#include "mdreferenceitems.h"

namespace NSDICOMWRAPPER {

// General Image module; the texts are read first, then the sequences:
//   Image Type (0008,0008) CS, Acquisition Date (0008,0022) DA, Content Date (0008,0023) DA,
//   Acquisition DateTime (0008,002A) DT, Acquisition Time (0008,0032) TM, Content Time (0008,0033) TM,
//   Referenced Image Sequence (0008,1140) SQ, Referenced Instance Sequence (0008,114A) SQ,
//   Derivation Description (0008,2111) ST, Source Image Sequence (0008,2112) SQ,
//   Irradiation Event UID (0008,3010) UI, Derivation Code Sequence (0008,9215) SQ,
//   Acquisition Number (0020,0012) IS, Instance Number (0020,0013) IS,
//   Patient Orientation (0020,0020) CS, Images in Acquisition (0020,1002) IS,
//   Image Comments (0020,4000) LT, Quality Control Image (0028,0300) CS,
//   Burned In Annotation (0028,0301) CS, Recognizable Visual Features (0028,0302) CS,
//   Lossy Image Compression (0028,2110) CS, Lossy Image Compression Ratio (0028,2112) DS,
//   Lossy Image Compression Method (0028,2114) CS,
//   Real World Value Mapping Sequence (0040,9096) SQ, Icon Image Sequence (0088,0200) SQ,
//   Presentation LUT Shape (2050,0020) CS
struct SMDGeneralImage
{
    std::string ImageType;
    std::string AcquisitionDate;
    std::string ContentDate;
    std::string AcquisitionDateTime;
    std::string AcquisitionTime;
    std::string ContentTime;
    std::vector<SSQReferencedImage> ReferencedImageSequence;
    std::vector<SSQReferencedInstance> ReferencedInstanceSequence;
    std::string DerivationDescription;
    std::vector<SSQSourceImage> SourceImageSequence;
    std::string IrradiationEventUID;
    std::vector<SMDCodeSequenceMacro> DerivationCodeSequence;
    std::string AcquisitionNumber;
    std::string InstanceNumber;
    std::string PatientOrientation;
    std::string ImagesInAcquisition;
    std::string ImageComments;
    std::string QualityControlImage;
    std::string BurnedInAnnotation;
    std::string RecognizableVisualFeatures;
    std::string LossyImageCompression;
    std::string LossyImageCompressionRatio;
    std::string LossyImageCompressionMethod;
    std::vector<SSQRealWorldValueMapping> RealWorldValueMappingSequence;
    std::vector<SMDImagePixelDescriptionMacro> IconImageSequence;
    std::string PresentationLUTShape;
};

// Image Plane module:
//   Slice Thickness (0018,0050) DS, Image Position (Patient) (0020,0032) DS,
//   Image Orientation (Patient) (0020,0037) DS, Slice Location (0020,1041) DS,
//   Pixel Spacing (0028,0030) DS
struct SMDImagePlane
{
    std::string SliceThickness;
    std::string ImagePositionPatient;
    std::string ImageOrientationPatient;
    std::string SliceLocation;
    std::string PixelSpacing;
};

// Multi-frame module:
//   Number of Frames                      (0028,0008) IS
//   Frame Increment Pointer               (0028,0009) AT, group low, element high
struct SMDMultiFrame
{
    std::string NumberOfFrames;
    std::vector<Uint32> FrameIncrementPointer;
};

// Image Pixel module: the pixel description (the base, read last) and
//   Pixel Padding Range Limit             (0028,0121) US or SS, VR index and text
//   Pixel Data Provider URL               (0028,7FE0) UT
struct SMDImagePixel : SMDImagePixelDescriptionMacro
{
    Sint32 PixelPaddingRangeLimitVR = 0;
    std::string PixelPaddingRangeLimit;
    std::string PixelDataProviderURL;
};

// Item of the VOI LUT Sequence (0028,3010):
//   LUT Descriptor                        (0028,3002) US or SS, VR index and a text per value
//   LUT Explanation                       (0028,3003) LO
//   LUT Data                              (0028,3006) US, SS or OW, VR index and the words,
//                                         kept so that a rewritten item keeps its table
struct SSQVOILUT
{
    Sint32 LUTDescriptorVR = 0;
    std::vector<std::string> LUTDescriptor;
    std::string LUTExplanation;
    Sint32 LUTDataVR = 0;
    std::vector<Uint16> LUTData;
};

// VOI LUT module:
//   Window Center (0028,1050) DS, Window Width (0028,1051) DS,
//   Window Center & Width Explanation (0028,1055) LO, VOI LUT Function (0028,1056) CS,
//   VOI LUT Sequence (0028,3010) SQ
struct SMDVOILUT
{
    std::string WindowCenter;
    std::string WindowWidth;
    std::string WindowCenterWidthExplanation;
    std::string VOILUTFunction;
    std::vector<SSQVOILUT> VOILUTSequence;
};

// SC Equipment module, read for secondary capture objects only:
//   Conversion Type (0008,0064) CS, Secondary Capture Device ID (0018,1010) LO,
//   Secondary Capture Device Manufacturer (0018,1016) LO,
//   Secondary Capture Device Manufacturer's Model Name (0018,1018) LO,
//   Secondary Capture Device Software Versions (0018,1019) LO,
//   Video Image Format Acquired (0018,1022) SH, Digital Image Format Acquired (0018,1023) LO
struct SMDSCEquipment
{
    std::string ConversionType;
    std::string SecondaryCaptureDeviceID;
    std::string SecondaryCaptureDeviceManufacturer;
    std::string SecondaryCaptureDeviceManufacturerModelName;
    std::string SecondaryCaptureDeviceSoftwareVersions;
    std::string VideoImageFormatAcquired;
    std::string DigitalImageFormatAcquired;
};

// SC Image module: pixel spacing calibration and view code (the bases, read last) and
//   Date of Secondary Capture (0018,1012) DA, Time of Secondary Capture (0018,1014) TM,
//   Nominal Scanned Pixel Spacing (0018,2010) DS, Document Class Code Sequence (0040,E008) SQ
struct SMDSCImage : SMDBasicPixelSpacingCalibrationMacro, SMDViewCodeAndSliceProgression
{
    std::string DateOfSecondaryCapture;
    std::string TimeOfSecondaryCapture;
    std::string NominalScannedPixelSpacing;
    std::vector<SMDCodeSequenceMacro> DocumentClassCodeSequence;
};

// Attributes of several modules kept for every image object:
//   Image and Fluoroscopy Area Dose Product (0018,115E) DS, View Position (0018,5101) CS,
//   X-Ray Tube Current in uA (0018,8151) DS, Frame of Reference UID (0020,0052) UI,
//   Image Laterality (0020,0062) CS, Position Reference Indicator (0020,1040) LO,
//   Rescale Intercept (0028,1052) DS, Rescale Slope (0028,1053) DS, Rescale Type (0028,1054) LO
struct SMDAdditionalImageAttributes
{
    std::string ImageAndFluoroscopyAreaDoseProduct;
    std::string ViewPosition;
    std::string XRayTubeCurrentInuA;
    std::string FrameOfReferenceUID;
    std::string ImageLaterality;
    std::string PositionReferenceIndicator;
    std::string RescaleIntercept;
    std::string RescaleSlope;
    std::string RescaleType;
};

DICOMWRAPPER_EXPORT const FieldTable<SMDGeneralImage>& fieldTable(const SMDGeneralImage*);
DICOMWRAPPER_EXPORT const FieldTable<SMDImagePlane>& fieldTable(const SMDImagePlane*);
DICOMWRAPPER_EXPORT const FieldTable<SMDMultiFrame>& fieldTable(const SMDMultiFrame*);
DICOMWRAPPER_EXPORT const FieldTable<SMDImagePixel>& fieldTable(const SMDImagePixel*);
DICOMWRAPPER_EXPORT const FieldTable<SSQVOILUT>& fieldTable(const SSQVOILUT*);
DICOMWRAPPER_EXPORT const FieldTable<SMDVOILUT>& fieldTable(const SMDVOILUT*);
DICOMWRAPPER_EXPORT const FieldTable<SMDSCEquipment>& fieldTable(const SMDSCEquipment*);
DICOMWRAPPER_EXPORT const FieldTable<SMDSCImage>& fieldTable(const SMDSCImage*);
DICOMWRAPPER_EXPORT const FieldTable<SMDAdditionalImageAttributes>& fieldTable(const SMDAdditionalImageAttributes*);

DICOMWRAPPER_EXPORT int readGeneralImage(KpDICOMFile* file, SMDGeneralImage* record);
DICOMWRAPPER_EXPORT int readImagePlane(KpDICOMFile* file, SMDImagePlane* record);
DICOMWRAPPER_EXPORT int readMultiFrame(KpDICOMFile* file, SMDMultiFrame* record);
DICOMWRAPPER_EXPORT int readImagePixel(KpDICOMFile* file, SMDImagePixel* record);
DICOMWRAPPER_EXPORT int readVOILUTItem(KpDICOMFile* file, SSQVOILUT* record);
DICOMWRAPPER_EXPORT int readVOILUT(KpDICOMFile* file, SMDVOILUT* record);
DICOMWRAPPER_EXPORT int readSCEquipment(KpDICOMFile* file, SMDSCEquipment* record);
DICOMWRAPPER_EXPORT int readSCImage(KpDICOMFile* file, SMDSCImage* record);
DICOMWRAPPER_EXPORT int readAdditionalImageAttributes(KpDICOMFile* file, SMDAdditionalImageAttributes* record);

} // namespace NSDICOMWRAPPER
