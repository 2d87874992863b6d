#include "mdimagemodules.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SMDGeneralImage>& fieldTable(const SMDGeneralImage*)
{
    using R = SMDGeneralImage;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_ImageType, &R::ImageType).named("ImageType"),
        F::text(DCM_AcquisitionDate, &R::AcquisitionDate).named("AcquisitionDate"),
        F::text(DCM_ContentDate, &R::ContentDate).named("ContentDate"),
        F::text(DCM_AcquisitionDateTime, &R::AcquisitionDateTime).named("AcquisitionDateTime"),
        F::text(DCM_AcquisitionTime, &R::AcquisitionTime).named("AcquisitionTime"),
        F::text(DCM_ContentTime, &R::ContentTime).named("ContentTime"),
        F::text(DCM_DerivationDescription, &R::DerivationDescription).named("DerivationDescription"),
        F::text(DCM_IrradiationEventUID, &R::IrradiationEventUID).named("IrradiationEventUID"),
        F::text(DCM_AcquisitionNumber, &R::AcquisitionNumber).named("AcquisitionNumber"),
        F::text(DCM_InstanceNumber, &R::InstanceNumber).named("InstanceNumber"),
        F::text(DCM_PatientOrientation, &R::PatientOrientation).named("PatientOrientation"),
        F::text(DCM_ImagesInAcquisition, &R::ImagesInAcquisition).named("ImagesInAcquisition"),
        F::text(DCM_ImageComments, &R::ImageComments).named("ImageComments"),
        F::text(DCM_QualityControlImage, &R::QualityControlImage).named("QualityControlImage"),
        F::text(DCM_BurnedInAnnotation, &R::BurnedInAnnotation).named("BurnedInAnnotation"),
        F::text(DcmTagKey(0x0028, 0x0302), &R::RecognizableVisualFeatures, eVRCS).named("RecognizableVisualFeatures"),
        F::text(DCM_LossyImageCompression, &R::LossyImageCompression).named("LossyImageCompression"),
        F::text(DCM_LossyImageCompressionRatio, &R::LossyImageCompressionRatio).named("LossyImageCompressionRatio"),
        F::text(DCM_LossyImageCompressionMethod, &R::LossyImageCompressionMethod).named("LossyImageCompressionMethod"),
        F::text(DCM_PresentationLUTShape, &R::PresentationLUTShape).named("PresentationLUTShape"),
        F::sequence(DCM_ReferencedImageSequence, &R::ReferencedImageSequence, &readReferencedImage).named("ReferencedImageSequence"),
        F::sequence(DCM_ReferencedInstanceSequence, &R::ReferencedInstanceSequence, &readReferencedInstance).named("ReferencedInstanceSequence"),
        F::sequence(DCM_SourceImageSequence, &R::SourceImageSequence, &readSourceImage).named("SourceImageSequence"),
        F::sequence(DCM_DerivationCodeSequence, &R::DerivationCodeSequence, &readCodeSequenceMacro).named("DerivationCodeSequence"),
        F::sequence(DCM_RealWorldValueMappingSequence, &R::RealWorldValueMappingSequence, &readRealWorldValueMapping).named("RealWorldValueMappingSequence"),
        F::sequence(DCM_IconImageSequence, &R::IconImageSequence, &readImagePixelDescriptionMacro).named("IconImageSequence"),
    };
    return rows;
}

const FieldTable<SMDImagePlane>& fieldTable(const SMDImagePlane*)
{
    using R = SMDImagePlane;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_SliceThickness, &R::SliceThickness).named("SliceThickness"),
        F::text(DCM_ImagePositionPatient, &R::ImagePositionPatient).named("ImagePositionPatient"),
        F::text(DCM_ImageOrientationPatient, &R::ImageOrientationPatient).named("ImageOrientationPatient"),
        F::text(DCM_SliceLocation, &R::SliceLocation).named("SliceLocation"),
        F::text(DCM_PixelSpacing, &R::PixelSpacing).named("PixelSpacing"),
    };
    return rows;
}

const FieldTable<SMDMultiFrame>& fieldTable(const SMDMultiFrame*)
{
    using R = SMDMultiFrame;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_NumberOfFrames, &R::NumberOfFrames).named("NumberOfFrames"),
        F::tagList(DCM_FrameIncrementPointer, &R::FrameIncrementPointer).named("FrameIncrementPointer"),
    };
    return rows;
}

const FieldTable<SMDImagePixel>& fieldTable(const SMDImagePixel*)
{
    using R = SMDImagePixel;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::vrNumber(DCM_PixelPaddingRangeLimit, &R::PixelPaddingRangeLimitVR, &R::PixelPaddingRangeLimit).named("PixelPaddingRangeLimit"),
        F::text(DCM_PixelDataProviderURL, &R::PixelDataProviderURL, eVRUT).named("PixelDataProviderURL"),
        F::base(&readImagePixelDescriptionMacro),
    };
    return rows;
}

const FieldTable<SSQVOILUT>& fieldTable(const SSQVOILUT*)
{
    using R = SSQVOILUT;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::vrNumbers(DCM_LUTDescriptor, &R::LUTDescriptorVR, &R::LUTDescriptor).named("LUTDescriptor"),
        F::text(DCM_LUTExplanation, &R::LUTExplanation).named("LUTExplanation"),
        F::vrWords(DCM_LUTData, &R::LUTDataVR, &R::LUTData).named("LUTData"),
    };
    return rows;
}

const FieldTable<SMDVOILUT>& fieldTable(const SMDVOILUT*)
{
    using R = SMDVOILUT;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_WindowCenter, &R::WindowCenter).named("WindowCenter"),
        F::text(DCM_WindowWidth, &R::WindowWidth).named("WindowWidth"),
        F::text(DCM_WindowCenterWidthExplanation, &R::WindowCenterWidthExplanation).named("WindowCenterWidthExplanation"),
        F::text(DCM_VOILUTFunction, &R::VOILUTFunction).named("VOILUTFunction"),
        F::sequence(DCM_VOILUTSequence, &R::VOILUTSequence, &readVOILUTItem).named("VOILUTSequence"),
    };
    return rows;
}

const FieldTable<SMDSCEquipment>& fieldTable(const SMDSCEquipment*)
{
    using R = SMDSCEquipment;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_ConversionType, &R::ConversionType).named("ConversionType"),
        F::text(DCM_SecondaryCaptureDeviceID, &R::SecondaryCaptureDeviceID).named("SecondaryCaptureDeviceID"),
        F::text(DCM_SecondaryCaptureDeviceManufacturer, &R::SecondaryCaptureDeviceManufacturer).named("SecondaryCaptureDeviceManufacturer"),
        F::text(DCM_SecondaryCaptureDeviceManufacturerModelName, &R::SecondaryCaptureDeviceManufacturerModelName).named("SecondaryCaptureDeviceManufacturerModelName"),
        F::text(DCM_SecondaryCaptureDeviceSoftwareVersions, &R::SecondaryCaptureDeviceSoftwareVersions).named("SecondaryCaptureDeviceSoftwareVersions"),
        F::text(DCM_VideoImageFormatAcquired, &R::VideoImageFormatAcquired).named("VideoImageFormatAcquired"),
        F::text(DCM_DigitalImageFormatAcquired, &R::DigitalImageFormatAcquired).named("DigitalImageFormatAcquired"),
    };
    return rows;
}

const FieldTable<SMDSCImage>& fieldTable(const SMDSCImage*)
{
    using R = SMDSCImage;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_DateOfSecondaryCapture, &R::DateOfSecondaryCapture).named("DateOfSecondaryCapture"),
        F::text(DCM_TimeOfSecondaryCapture, &R::TimeOfSecondaryCapture).named("TimeOfSecondaryCapture"),
        F::text(DCM_NominalScannedPixelSpacing, &R::NominalScannedPixelSpacing).named("NominalScannedPixelSpacing"),
        F::sequence(DcmTagKey(0x0040, 0xE008), &R::DocumentClassCodeSequence, &readCodeSequenceMacro).named("DocumentClassCodeSequence"),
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
        F::text(DCM_ImageAndFluoroscopyAreaDoseProduct, &R::ImageAndFluoroscopyAreaDoseProduct).named("ImageAndFluoroscopyAreaDoseProduct"),
        F::text(DCM_ViewPosition, &R::ViewPosition).named("ViewPosition"),
        F::text(DCM_XRayTubeCurrentInuA, &R::XRayTubeCurrentInuA).named("XRayTubeCurrentInuA"),
        F::text(DCM_FrameOfReferenceUID, &R::FrameOfReferenceUID).named("FrameOfReferenceUID"),
        F::text(DCM_ImageLaterality, &R::ImageLaterality).named("ImageLaterality"),
        F::text(DCM_PositionReferenceIndicator, &R::PositionReferenceIndicator).named("PositionReferenceIndicator"),
        F::text(DCM_RescaleIntercept, &R::RescaleIntercept).named("RescaleIntercept"),
        F::text(DCM_RescaleSlope, &R::RescaleSlope).named("RescaleSlope"),
        F::text(DCM_RescaleType, &R::RescaleType).named("RescaleType"),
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
