#include "mdfunctionalgroups.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SSQPlanePosition>& fieldTable(const SSQPlanePosition*)
{
    using R = SSQPlanePosition;
    static const FieldTable<R> rows = {Fields<R>::text(DCM_ImagePositionPatient, &R::ImagePositionPatient).named("ImagePositionPatient")};
    return rows;
}

const FieldTable<SSQPlaneOrientation>& fieldTable(const SSQPlaneOrientation*)
{
    using R = SSQPlaneOrientation;
    static const FieldTable<R> rows = {Fields<R>::text(DCM_ImageOrientationPatient, &R::ImageOrientationPatient).named("ImageOrientationPatient")};
    return rows;
}

const FieldTable<SSQPixelMeasures>& fieldTable(const SSQPixelMeasures*)
{
    using R = SSQPixelMeasures;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_PixelSpacing, &R::PixelSpacing).named("PixelSpacing"),
        F::text(DCM_SliceThickness, &R::SliceThickness).named("SliceThickness"),
        F::text(DCM_SpacingBetweenSlices, &R::SpacingBetweenSlices).named("SpacingBetweenSlices"),
    };
    return rows;
}

const FieldTable<SSQFrameAnatomy>& fieldTable(const SSQFrameAnatomy*)
{
    using R = SSQFrameAnatomy;
    using F = Fields<R>;
    static const FieldTable<R> rows = [] {
        FieldTable<R> table = {
            F::text(DCM_FrameLaterality, &R::FrameLaterality).named("FrameLaterality"),
            F::base(&readGeneralAnatomyMacro),
        };
        // The anatomy part never fails the item.
        const auto readAnatomy = table.back().read;
        table.back().read = [readAnatomy](KpDICOMFile* file, R* record) {
            readAnatomy(file, record);
            return int(eResultSuccess);
        };
        return table;
    }();
    return rows;
}

const FieldTable<SSQFrameVOILUT>& fieldTable(const SSQFrameVOILUT*)
{
    using R = SSQFrameVOILUT;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_WindowCenter, &R::WindowCenter).named("WindowCenter"),
        F::text(DCM_WindowWidth, &R::WindowWidth).named("WindowWidth"),
        F::text(DCM_WindowCenterWidthExplanation, &R::WindowCenterWidthExplanation).named("WindowCenterWidthExplanation"),
        F::text(DCM_VOILUTFunction, &R::VOILUTFunction).named("VOILUTFunction"),
    };
    return rows;
}

const FieldTable<SSQPixelValueTransformation>& fieldTable(const SSQPixelValueTransformation*)
{
    using R = SSQPixelValueTransformation;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_RescaleIntercept, &R::RescaleIntercept).named("RescaleIntercept"),
        F::text(DCM_RescaleSlope, &R::RescaleSlope).named("RescaleSlope"),
        F::text(DCM_RescaleType, &R::RescaleType).named("RescaleType"),
    };
    return rows;
}

const FieldTable<SSQCTImageFrameType>& fieldTable(const SSQCTImageFrameType*)
{
    using R = SSQCTImageFrameType;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_FrameType, &R::FrameType).named("FrameType"),
        F::text(DCM_PixelPresentation, &R::PixelPresentation).named("PixelPresentation"),
        F::text(DCM_VolumetricProperties, &R::VolumetricProperties).named("VolumetricProperties"),
        F::text(DCM_VolumeBasedCalculationTechnique, &R::VolumeBasedCalculationTechnique).named("VolumeBasedCalculationTechnique"),
    };
    return rows;
}

const FieldTable<SSQSharedPixelMeasures>& fieldTable(const SSQSharedPixelMeasures*)
{
    using R = SSQSharedPixelMeasures;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_SliceThickness, &R::SliceThickness).named("SliceThickness"),
        F::text(DCM_PixelSpacing, &R::PixelSpacing).named("PixelSpacing"),
    };
    return rows;
}

const FieldTable<SSQEnhancedCTSharedFunctionalGroups>& fieldTable(const SSQEnhancedCTSharedFunctionalGroups*)
{
    using R = SSQEnhancedCTSharedFunctionalGroups;
    using F = Fields<R>;
    // A missing frame anatomy goes on like every other absent sequence, so the
    // window and the rescale after it are still read.
    static const FieldTable<R> rows = {
        F::sequence(DCM_PixelMeasuresSequence, &R::PixelMeasuresSequence, &readPixelMeasures).named("PixelMeasuresSequence"),
        F::sequence(DCM_FrameAnatomySequence, &R::FrameAnatomySequence, &readFrameAnatomy).named("FrameAnatomySequence"),
        F::sequence(DCM_FrameVOILUTSequence, &R::FrameVOILUTSequence, &readFrameVOILUT).named("FrameVOILUTSequence"),
        F::sequence(DCM_PixelValueTransformationSequence, &R::PixelValueTransformationSequence,
                    &readPixelValueTransformation).named("PixelValueTransformationSequence"),
        F::sequence(DCM_CTImageFrameTypeSequence, &R::CTImageFrameTypeSequence, &readCTImageFrameType).named("CTImageFrameTypeSequence"),
    };
    return rows;
}

const FieldTable<SSQEnhancedCTPerFrameFunctionalGroups>& fieldTable(const SSQEnhancedCTPerFrameFunctionalGroups*)
{
    using R = SSQEnhancedCTPerFrameFunctionalGroups;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::sequence(DCM_PlanePositionSequence, &R::PlanePositionSequence, &readPlanePosition).named("PlanePositionSequence"),
        F::sequence(DCM_PlaneOrientationSequence, &R::PlaneOrientationSequence, &readPlaneOrientation).named("PlaneOrientationSequence"),
    };
    return rows;
}

const FieldTable<SMDMultiFrameFunctionalGroups>& fieldTable(const SMDMultiFrameFunctionalGroups*)
{
    using R = SMDMultiFrameFunctionalGroups;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::sharedSequence(DCM_SharedFunctionalGroupsSequence, &R::SharedFunctionalGroupsSequence,
                          &readEnhancedCTSharedFunctionalGroups).named("SharedFunctionalGroupsSequence"),
        F::sharedSequence(DCM_PerFrameFunctionalGroupsSequence, &R::PerFrameFunctionalGroupsSequence,
                          &readEnhancedCTPerFrameFunctionalGroups).named("PerFrameFunctionalGroupsSequence"),
        F::text(DCM_ContentDate, &R::ContentDate).named("ContentDate"),
        F::text(DCM_ContentTime, &R::ContentTime).named("ContentTime"),
        F::text(DCM_InstanceNumber, &R::InstanceNumber).named("InstanceNumber"),
        F::text(DCM_NumberOfFrames, &R::NumberOfFrames).named("NumberOfFrames"),
    };
    return rows;
}

int readPlanePosition(KpDICOMFile* file, SSQPlanePosition* record) { return readFields(file, record, fieldTable(record)); }
int readPlaneOrientation(KpDICOMFile* file, SSQPlaneOrientation* record) { return readFields(file, record, fieldTable(record)); }
int readPixelMeasures(KpDICOMFile* file, SSQPixelMeasures* record) { return readFields(file, record, fieldTable(record)); }
int readFrameAnatomy(KpDICOMFile* file, SSQFrameAnatomy* record) { return readFields(file, record, fieldTable(record)); }
int readFrameVOILUT(KpDICOMFile* file, SSQFrameVOILUT* record) { return readFields(file, record, fieldTable(record)); }
int readPixelValueTransformation(KpDICOMFile* file, SSQPixelValueTransformation* record) { return readFields(file, record, fieldTable(record)); }
int readCTImageFrameType(KpDICOMFile* file, SSQCTImageFrameType* record) { return readFields(file, record, fieldTable(record)); }
int readSharedPixelMeasures(KpDICOMFile* file, SSQSharedPixelMeasures* record) { return readFields(file, record, fieldTable(record)); }
int readEnhancedCTSharedFunctionalGroups(KpDICOMFile* file, SSQEnhancedCTSharedFunctionalGroups* record) { return readFields(file, record, fieldTable(record)); }
int readEnhancedCTPerFrameFunctionalGroups(KpDICOMFile* file, SSQEnhancedCTPerFrameFunctionalGroups* record) { return readFields(file, record, fieldTable(record)); }
int readMultiFrameFunctionalGroups(KpDICOMFile* file, SMDMultiFrameFunctionalGroups* record) { return readFields(file, record, fieldTable(record)); }

} // namespace NSDICOMWRAPPER
