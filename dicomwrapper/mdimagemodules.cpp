#include "mdimagemodules.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SMDGeneralImage>& fieldTable(const SMDGeneralImage*)
{
    using R = SMDGeneralImage;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_ImageType, &R::ImageType),
        F::text(DCM_AcquisitionDate, &R::AcquisitionDate),
        F::text(DCM_ContentDate, &R::ContentDate),
        F::text(DCM_AcquisitionDateTime, &R::AcquisitionDateTime),
        F::text(DCM_AcquisitionTime, &R::AcquisitionTime),
        F::text(DCM_ContentTime, &R::ContentTime),
        F::text(DCM_DerivationDescription, &R::DerivationDescription),
        F::text(DCM_IrradiationEventUID, &R::IrradiationEventUID),
        F::text(DCM_AcquisitionNumber, &R::AcquisitionNumber),
        F::text(DCM_InstanceNumber, &R::InstanceNumber),
        F::text(DCM_PatientOrientation, &R::PatientOrientation),
        F::text(DCM_ImagesInAcquisition, &R::ImagesInAcquisition),
        F::text(DCM_ImageComments, &R::ImageComments),
        F::text(DCM_QualityControlImage, &R::QualityControlImage),
        F::text(DCM_BurnedInAnnotation, &R::BurnedInAnnotation),
        F::text(DcmTagKey(0x0028, 0x0302), &R::RecognizableVisualFeatures, eVRCS),
        F::text(DCM_LossyImageCompression, &R::LossyImageCompression),
        F::text(DCM_LossyImageCompressionRatio, &R::LossyImageCompressionRatio),
        F::text(DCM_LossyImageCompressionMethod, &R::LossyImageCompressionMethod),
        F::text(DCM_PresentationLUTShape, &R::PresentationLUTShape),
        F::sequence(DCM_ReferencedImageSequence, &R::ReferencedImageSequence, &readReferencedImage),
        F::sequence(DCM_ReferencedInstanceSequence, &R::ReferencedInstanceSequence, &readReferencedInstance),
        F::sequence(DCM_SourceImageSequence, &R::SourceImageSequence, &readSourceImage),
        F::sequence(DCM_DerivationCodeSequence, &R::DerivationCodeSequence, &readCodeSequenceMacro),
        F::sequence(DCM_RealWorldValueMappingSequence, &R::RealWorldValueMappingSequence, &readRealWorldValueMapping),
        F::sequence(DCM_IconImageSequence, &R::IconImageSequence, &readImagePixelDescriptionMacro),
    };
    return rows;
}

const FieldTable<SMDImagePlane>& fieldTable(const SMDImagePlane*)
{
    using R = SMDImagePlane;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_SliceThickness, &R::SliceThickness),
        F::text(DCM_ImagePositionPatient, &R::ImagePositionPatient),
        F::text(DCM_ImageOrientationPatient, &R::ImageOrientationPatient),
        F::text(DCM_SliceLocation, &R::SliceLocation),
        F::text(DCM_PixelSpacing, &R::PixelSpacing),
    };
    return rows;
}

const FieldTable<SMDMultiFrame>& fieldTable(const SMDMultiFrame*)
{
    using R = SMDMultiFrame;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_NumberOfFrames, &R::NumberOfFrames),
        F::tagList(DCM_FrameIncrementPointer, &R::FrameIncrementPointer),
    };
    return rows;
}

const FieldTable<SMDImagePixel>& fieldTable(const SMDImagePixel*)
{
    using R = SMDImagePixel;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::vrNumber(DCM_PixelPaddingRangeLimit, &R::PixelPaddingRangeLimitVR, &R::PixelPaddingRangeLimit),
        F::text(DCM_PixelDataProviderURL, &R::PixelDataProviderURL),
        F::base(&readImagePixelDescriptionMacro),
    };
    return rows;
}

const FieldTable<SSQVOILUT>& fieldTable(const SSQVOILUT*)
{
    using R = SSQVOILUT;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::vrNumbers(DCM_LUTDescriptor, &R::LUTDescriptorVR, &R::LUTDescriptor),
        F::text(DCM_LUTExplanation, &R::LUTExplanation),
    };
    return rows;
}

const FieldTable<SMDVOILUT>& fieldTable(const SMDVOILUT*)
{
    using R = SMDVOILUT;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_WindowCenter, &R::WindowCenter),
        F::text(DCM_WindowWidth, &R::WindowWidth),
        F::text(DCM_WindowCenterWidthExplanation, &R::WindowCenterWidthExplanation),
        F::text(DCM_VOILUTFunction, &R::VOILUTFunction),
        F::sequence(DCM_VOILUTSequence, &R::VOILUTSequence, &readVOILUTItem),
    };
    return rows;
}

const FieldTable<SMDSCEquipment>& fieldTable(const SMDSCEquipment*)
{
    using R = SMDSCEquipment;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_ConversionType, &R::ConversionType),
        F::text(DCM_SecondaryCaptureDeviceID, &R::SecondaryCaptureDeviceID),
        F::text(DCM_SecondaryCaptureDeviceManufacturer, &R::SecondaryCaptureDeviceManufacturer),
        F::text(DCM_SecondaryCaptureDeviceManufacturerModelName, &R::SecondaryCaptureDeviceManufacturerModelName),
        F::text(DCM_SecondaryCaptureDeviceSoftwareVersions, &R::SecondaryCaptureDeviceSoftwareVersions),
        F::text(DCM_VideoImageFormatAcquired, &R::VideoImageFormatAcquired),
        F::text(DCM_DigitalImageFormatAcquired, &R::DigitalImageFormatAcquired),
    };
    return rows;
}

const FieldTable<SMDSCImage>& fieldTable(const SMDSCImage*)
{
    using R = SMDSCImage;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_DateOfSecondaryCapture, &R::DateOfSecondaryCapture),
        F::text(DCM_TimeOfSecondaryCapture, &R::TimeOfSecondaryCapture),
        F::text(DCM_NominalScannedPixelSpacing, &R::NominalScannedPixelSpacing),
        F::sequence(DcmTagKey(0x0040, 0xE008), &R::DocumentClassCodeSequence, &readCodeSequenceMacro),
        F::base(&readBasicPixelSpacingCalibrationMacro),
        F::base(&readViewCodeAndSliceProgression),
    };
    return rows;
}

const FieldTable<SMDAdditionalImageAttributes>& fieldTable(const SMDAdditionalImageAttributes*)
{
    using R = SMDAdditionalImageAttributes;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_ImageAndFluoroscopyAreaDoseProduct, &R::ImageAndFluoroscopyAreaDoseProduct),
        F::text(DCM_ViewPosition, &R::ViewPosition),
        F::text(DCM_XRayTubeCurrentInuA, &R::XRayTubeCurrentInuA),
        F::text(DCM_FrameOfReferenceUID, &R::FrameOfReferenceUID),
        F::text(DCM_ImageLaterality, &R::ImageLaterality),
        F::text(DCM_PositionReferenceIndicator, &R::PositionReferenceIndicator),
        F::text(DCM_RescaleIntercept, &R::RescaleIntercept),
        F::text(DCM_RescaleSlope, &R::RescaleSlope),
        F::text(DCM_RescaleType, &R::RescaleType),
    };
    return rows;
}

int readGeneralImage(KpDICOMFile* file, SMDGeneralImage* record) { return readFields(file, record, fieldTable(record)); }
int readImagePlane(KpDICOMFile* file, SMDImagePlane* record) { return readFields(file, record, fieldTable(record)); }
int readMultiFrame(KpDICOMFile* file, SMDMultiFrame* record) { return readFields(file, record, fieldTable(record)); }
int readImagePixel(KpDICOMFile* file, SMDImagePixel* record) { return readFields(file, record, fieldTable(record)); }
int readVOILUTItem(KpDICOMFile* file, SSQVOILUT* record) { return readFields(file, record, fieldTable(record)); }
int readVOILUT(KpDICOMFile* file, SMDVOILUT* record) { return readFields(file, record, fieldTable(record)); }
int readSCEquipment(KpDICOMFile* file, SMDSCEquipment* record) { return readFields(file, record, fieldTable(record)); }
int readSCImage(KpDICOMFile* file, SMDSCImage* record) { return readFields(file, record, fieldTable(record)); }
int readAdditionalImageAttributes(KpDICOMFile* file, SMDAdditionalImageAttributes* record) { return readFields(file, record, fieldTable(record)); }

} // namespace NSDICOMWRAPPER
