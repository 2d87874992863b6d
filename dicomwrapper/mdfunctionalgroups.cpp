#include "mdfunctionalgroups.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SSQPlanePosition>& fieldTable(const SSQPlanePosition*)
{
    using R = SSQPlanePosition;
    static const FieldTable<R> rows = {Fields<R>::text(DCM_ImagePositionPatient, &R::ImagePositionPatient)};
    return rows;
}

const FieldTable<SSQPlaneOrientation>& fieldTable(const SSQPlaneOrientation*)
{
    using R = SSQPlaneOrientation;
    static const FieldTable<R> rows = {Fields<R>::text(DCM_ImageOrientationPatient, &R::ImageOrientationPatient)};
    return rows;
}

const FieldTable<SSQPixelMeasures>& fieldTable(const SSQPixelMeasures*)
{
    using R = SSQPixelMeasures;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_PixelSpacing, &R::PixelSpacing),
        F::text(DCM_SliceThickness, &R::SliceThickness),
        F::text(DCM_SpacingBetweenSlices, &R::SpacingBetweenSlices),
    };
    return rows;
}

const FieldTable<SSQFrameAnatomy>& fieldTable(const SSQFrameAnatomy*)
{
    using R = SSQFrameAnatomy;
    using F = Fields<R>;
    static const FieldTable<R> rows = [] {
        FieldTable<R> table = {
            F::text(DCM_FrameLaterality, &R::FrameLaterality),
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
        F::text(DCM_WindowCenter, &R::WindowCenter),
        F::text(DCM_WindowWidth, &R::WindowWidth),
        F::text(DCM_WindowCenterWidthExplanation, &R::WindowCenterWidthExplanation),
        F::text(DCM_VOILUTFunction, &R::VOILUTFunction),
    };
    return rows;
}

const FieldTable<SSQPixelValueTransformation>& fieldTable(const SSQPixelValueTransformation*)
{
    using R = SSQPixelValueTransformation;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_RescaleIntercept, &R::RescaleIntercept),
        F::text(DCM_RescaleSlope, &R::RescaleSlope),
        F::text(DCM_RescaleType, &R::RescaleType),
    };
    return rows;
}

const FieldTable<SSQCTImageFrameType>& fieldTable(const SSQCTImageFrameType*)
{
    using R = SSQCTImageFrameType;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_FrameType, &R::FrameType),
        F::text(DCM_PixelPresentation, &R::PixelPresentation),
        F::text(DCM_VolumetricProperties, &R::VolumetricProperties),
        F::text(DCM_VolumeBasedCalculationTechnique, &R::VolumeBasedCalculationTechnique),
    };
    return rows;
}

const FieldTable<SSQSharedPixelMeasures>& fieldTable(const SSQSharedPixelMeasures*)
{
    using R = SSQSharedPixelMeasures;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::text(DCM_SliceThickness, &R::SliceThickness),
        F::text(DCM_PixelSpacing, &R::PixelSpacing),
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
        F::sequence(DCM_PixelMeasuresSequence, &R::PixelMeasuresSequence, &readPixelMeasures),
        F::sequence(DCM_FrameAnatomySequence, &R::FrameAnatomySequence, &readFrameAnatomy),
        F::sequence(DCM_FrameVOILUTSequence, &R::FrameVOILUTSequence, &readFrameVOILUT),
        F::sequence(DCM_PixelValueTransformationSequence, &R::PixelValueTransformationSequence,
                    &readPixelValueTransformation),
        F::sequence(DCM_CTImageFrameTypeSequence, &R::CTImageFrameTypeSequence, &readCTImageFrameType),
    };
    return rows;
}

const FieldTable<SSQEnhancedCTPerFrameFunctionalGroups>& fieldTable(const SSQEnhancedCTPerFrameFunctionalGroups*)
{
    using R = SSQEnhancedCTPerFrameFunctionalGroups;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::sequence(DCM_PlanePositionSequence, &R::PlanePositionSequence, &readPlanePosition),
        F::sequence(DCM_PlaneOrientationSequence, &R::PlaneOrientationSequence, &readPlaneOrientation),
    };
    return rows;
}

const FieldTable<SMDMultiFrameFunctionalGroups>& fieldTable(const SMDMultiFrameFunctionalGroups*)
{
    using R = SMDMultiFrameFunctionalGroups;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::sharedSequence(DCM_SharedFunctionalGroupsSequence, &R::SharedFunctionalGroupsSequence,
                          &readEnhancedCTSharedFunctionalGroups),
        F::sharedSequence(DCM_PerFrameFunctionalGroupsSequence, &R::PerFrameFunctionalGroupsSequence,
                          &readEnhancedCTPerFrameFunctionalGroups),
        F::text(DCM_ContentDate, &R::ContentDate),
        F::text(DCM_ContentTime, &R::ContentTime),
        F::text(DCM_InstanceNumber, &R::InstanceNumber),
        F::text(DCM_NumberOfFrames, &R::NumberOfFrames),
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
