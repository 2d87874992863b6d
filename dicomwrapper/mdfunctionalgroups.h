#pragma once
// Multi-frame functional groups of enhanced CT objects: the shared and the
// per-frame items (held by shared pointers, so the enhanced multi-frame writer
// can hand them on) and the macro items inside them.

#include "mdacquisition.h"

#include <memory>

namespace NSDICOMWRAPPER {

// Plane Position Sequence (0020,9113) item: Image Position (Patient) (0020,0032) DS
struct SSQPlanePosition
{
    std::string ImagePositionPatient;
};

// Plane Orientation Sequence (0020,9116) item: Image Orientation (Patient) (0020,0037) DS
struct SSQPlaneOrientation
{
    std::string ImageOrientationPatient;
};

// Pixel Measures Sequence (0028,9110) item, read spacing first:
//   Slice Thickness (0018,0050) DS, Pixel Spacing (0028,0030) DS, Spacing Between Slices (0018,0088) DS
struct SSQPixelMeasures
{
    std::string SliceThickness;
    std::string PixelSpacing;
    std::string SpacingBetweenSlices;
};

// Frame Anatomy Sequence (0020,9071) item: a general anatomy (read last; its
// failures never fail the item) and Frame Laterality (0020,9072) CS
struct SSQFrameAnatomy : SMDGeneralAnatomyMacro
{
    std::string FrameLaterality;
};

// Frame VOI LUT Sequence (0028,9132) item:
//   Window Center (0028,1050) DS, Window Width (0028,1051) DS,
//   Window Center & Width Explanation (0028,1055) LO, VOI LUT Function (0028,1056) CS
struct SSQFrameVOILUT
{
    std::string WindowCenter;
    std::string WindowWidth;
    std::string WindowCenterWidthExplanation;
    std::string VOILUTFunction;
};

// Pixel Value Transformation Sequence (0028,9145) item:
//   Rescale Intercept (0028,1052) DS, Rescale Slope (0028,1053) DS, Rescale Type (0028,1054) LO
struct SSQPixelValueTransformation
{
    std::string RescaleIntercept;
    std::string RescaleSlope;
    std::string RescaleType;
};

// CT Image Frame Type Sequence (0018,9329) item, read frame type first:
//   Pixel Presentation (0008,9205) CS, Volumetric Properties (0008,9206) CS,
//   Volume Based Calculation Technique (0008,9207) CS, Frame Type (0008,9007) CS
struct SSQCTImageFrameType
{
    std::string PixelPresentation;
    std::string VolumetricProperties;
    std::string VolumeBasedCalculationTechnique;
    std::string FrameType;
};

// The first pixel measures item of the first shared item, read on its own to
// decide whether a file is read as an enhanced multi-frame object:
//   Slice Thickness (0018,0050) DS, Pixel Spacing (0028,0030) DS
struct SSQSharedPixelMeasures
{
    std::string SliceThickness;
    std::string PixelSpacing;
};

// Members of both functional groups items. The shared item's reader fills the
// pixel measures, frame anatomy, frame VOI LUT, pixel value transformation and
// frame type; the per-frame item's the plane position and orientation.
struct SEnhancedCTFunctionalGroupsItem
{
    std::vector<SSQPlanePosition> PlanePositionSequence;
    std::vector<SSQPlaneOrientation> PlaneOrientationSequence;
    std::vector<SSQPixelMeasures> PixelMeasuresSequence;
    std::vector<SSQFrameAnatomy> FrameAnatomySequence;
    std::vector<SSQFrameVOILUT> FrameVOILUTSequence;
    std::vector<SSQPixelValueTransformation> PixelValueTransformationSequence;
    std::vector<SSQCTImageFrameType> CTImageFrameTypeSequence;
};

// Multi-frame Functional Groups module; the two sequences are read first:
//   Content Date (0008,0023) DA, Content Time (0008,0033) TM, Instance Number (0020,0013) IS,
//   Number of Frames (0028,0008) IS,
//   Shared Functional Groups Sequence (5200,9229) SQ, Per-frame Functional Groups Sequence (5200,9230) SQ
struct SMDMultiFrameFunctionalGroups
{
    struct SSQEnhancedCTSharedFunctionalGroups : SEnhancedCTFunctionalGroupsItem
    {
    };
    struct SSQEnhancedCTPerFrameFunctionalGroups : SEnhancedCTFunctionalGroupsItem
    {
    };

    std::string ContentDate;
    std::string ContentTime;
    std::string InstanceNumber;
    std::string NumberOfFrames;
    std::vector<std::shared_ptr<SSQEnhancedCTSharedFunctionalGroups>> SharedFunctionalGroupsSequence;
    std::vector<std::shared_ptr<SSQEnhancedCTPerFrameFunctionalGroups>> PerFrameFunctionalGroupsSequence;
};

using SSQEnhancedCTSharedFunctionalGroups = SMDMultiFrameFunctionalGroups::SSQEnhancedCTSharedFunctionalGroups;
using SSQEnhancedCTPerFrameFunctionalGroups = SMDMultiFrameFunctionalGroups::SSQEnhancedCTPerFrameFunctionalGroups;

DICOMWRAPPER_EXPORT const FieldTable<SSQPlanePosition>& fieldTable(const SSQPlanePosition*);
DICOMWRAPPER_EXPORT const FieldTable<SSQPlaneOrientation>& fieldTable(const SSQPlaneOrientation*);
DICOMWRAPPER_EXPORT const FieldTable<SSQPixelMeasures>& fieldTable(const SSQPixelMeasures*);
DICOMWRAPPER_EXPORT const FieldTable<SSQFrameAnatomy>& fieldTable(const SSQFrameAnatomy*);
DICOMWRAPPER_EXPORT const FieldTable<SSQFrameVOILUT>& fieldTable(const SSQFrameVOILUT*);
DICOMWRAPPER_EXPORT const FieldTable<SSQPixelValueTransformation>& fieldTable(const SSQPixelValueTransformation*);
DICOMWRAPPER_EXPORT const FieldTable<SSQCTImageFrameType>& fieldTable(const SSQCTImageFrameType*);
DICOMWRAPPER_EXPORT const FieldTable<SSQSharedPixelMeasures>& fieldTable(const SSQSharedPixelMeasures*);
DICOMWRAPPER_EXPORT const FieldTable<SSQEnhancedCTSharedFunctionalGroups>& fieldTable(const SSQEnhancedCTSharedFunctionalGroups*);
DICOMWRAPPER_EXPORT const FieldTable<SSQEnhancedCTPerFrameFunctionalGroups>& fieldTable(const SSQEnhancedCTPerFrameFunctionalGroups*);
DICOMWRAPPER_EXPORT const FieldTable<SMDMultiFrameFunctionalGroups>& fieldTable(const SMDMultiFrameFunctionalGroups*);

DICOMWRAPPER_EXPORT int readPlanePosition(KpDICOMFile* file, SSQPlanePosition* record);
DICOMWRAPPER_EXPORT int readPlaneOrientation(KpDICOMFile* file, SSQPlaneOrientation* record);
DICOMWRAPPER_EXPORT int readPixelMeasures(KpDICOMFile* file, SSQPixelMeasures* record);
DICOMWRAPPER_EXPORT int readFrameAnatomy(KpDICOMFile* file, SSQFrameAnatomy* record);
DICOMWRAPPER_EXPORT int readFrameVOILUT(KpDICOMFile* file, SSQFrameVOILUT* record);
DICOMWRAPPER_EXPORT int readPixelValueTransformation(KpDICOMFile* file, SSQPixelValueTransformation* record);
DICOMWRAPPER_EXPORT int readCTImageFrameType(KpDICOMFile* file, SSQCTImageFrameType* record);
// The current item is the first pixel measures item (KpDICOMFile::readFirstSharedPixelMeasures).
DICOMWRAPPER_EXPORT int readSharedPixelMeasures(KpDICOMFile* file, SSQSharedPixelMeasures* record);
DICOMWRAPPER_EXPORT int readEnhancedCTSharedFunctionalGroups(KpDICOMFile* file, SSQEnhancedCTSharedFunctionalGroups* record);
DICOMWRAPPER_EXPORT int readEnhancedCTPerFrameFunctionalGroups(KpDICOMFile* file, SSQEnhancedCTPerFrameFunctionalGroups* record);
DICOMWRAPPER_EXPORT int readMultiFrameFunctionalGroups(KpDICOMFile* file, SMDMultiFrameFunctionalGroups* record);

} // namespace NSDICOMWRAPPER
