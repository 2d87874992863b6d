/*
 * Writes the module records of a series back into one DICOM file and reads single parts again.
 * writeFileModules writes the series-wide modules first and then calls writeDICOMFileModules,
 * which writes the file's own modules and branches on the image kind. The writers run in a fixed
 * order and stop at the first code other than eResultSuccess, while readSOPCommon also carries on
 * after tolerated codes.
 */
#include "writers/mdfilewriter.h"

#include <dcmtk/dcmdata/dcdeftag.h>

#include <cstdlib>

namespace NSDICOMWRAPPER {

namespace {

// Two separate frame counts steer this: the one read from the data set picks the image modules,
// and the one in the record decides about the functional groups.
int writeCTModules(const SMDDICOMFileModules& modules, KpDICOMFile* file, Sint32 framesInDataSet, int readCode)
{
    int result = eResultSuccess;
    // A data set whose count could not be read, or is 0 or 1, takes the plane and CT branch.
    if (readCode == eResultSuccess && framesInDataSet > 1) {
        result = KpDICOMFile::writeNestedSequenceItem(DCM_SharedFunctionalGroupsSequence, file, modules.SharedPixelMeasures);
    } else {
        result = writeImagePlane(modules.ImagePlane, file);
        if (result == eResultSuccess)
            result = writeCTImage(modules.CTImage, file);
    }
    if (result != eResultSuccess)
        return result;
    // atoi gives 0 for an empty text, so a record without a frame count skips the groups, while
    // "120" writes them.
    if (std::atoi(modules.MultiFrameFunctionalGroups.NumberOfFrames.c_str()) > 0)
        return writeMultiFrameFunctionalGroups(modules.MultiFrameFunctionalGroups, file);
    return eResultSuccess;
}

} // namespace

int writeSOPCommon(const SMDSOPCommon& record, KpDICOMFile* file)
{
    return writeFields(record, file, sopCommonAttributeFields());
}

int writeDICOMFileModules(const SMDDICOMFileModules& modules, KpDICOMFile* file, int imageKind)
{
    if (!file)
        return eResultBadArgument;
    // The frames the data set held before anything here writes them.
    Sint32 frames = 0;
    // The read code is kept rather than returned, so a failed read only affects the choice made in
    // writeCTModules.
    const int framesRead = file->getSint32(tagDescriptor(DCM_NumberOfFrames), &frames, 0);
    // The lambdas capture by reference and run inside this call. Their order in the array is the
    // order of writing.
    const std::function<int()> steps[] = {
        [&] { return writeSOPCommon(modules.SOPCommon, file); },
        [&] { return writeFileMetaInformation(modules.FileMetaInformation, file); },
        [&] { return writeDigitalSignaturesMacro(modules.SOPCommon, file); },
        [&] { return writeGeneralImage(modules.GeneralImage, file); },
        [&] { return writeImagePixel(modules.ImagePixel, file); },
        [&] { return writeVOILUT(modules.VOILUT, file); },
        [&] { return writeXRayImageAttributes(modules.AdditionalImageAttributes, file); },
    };
    for (const auto& step : steps) {
        const int result = step();
        if (result != eResultSuccess)
            return result;
    }
    switch (imageKind) {
    case eImageKindCR: {
        const int result = writeImagePlane(modules.ImagePlane, file);
        return result != eResultSuccess ? result : writeCRImage(modules.CRImage, file);
    }
    case eImageKindCT:
    case eImageKindEnhancedCT:
        return writeCTModules(modules, file, frames, framesRead);
    case eImageKindSC: {
        const int result = writeMultiFrame(modules.MultiFrame, file);
        return result != eResultSuccess ? result : writeSCImage(modules.SCImage, file);
    }
    // A kind without image modules of its own still counts as written, since the common steps
    // succeeded.
    default:
        return eResultSuccess;
    }
}

int writeFileModules(const SMDDICOMSeriesModules& series, SMDDICOMFileModules* modules)
{
    if (!modules)
        return eResultBadArgument;
    // The target is the file held inside the modules record, which is why modules is not const
    // here.
    KpDICOMFile* file = &modules->DICOMFile;
    int result = writePatient(series.Patient, file);
    if (result == eResultSuccess)
        result = writeGeneralStudy(series.GeneralStudy, file);
    if (result == eResultSuccess)
        result = writeGeneralSeries(series.GeneralSeries, file, series.ImageKind);
    if (result == eResultSuccess)
        result = writeGeneralEquipment(series.GeneralEquipment, file, series.ImageKind);
    if (result == eResultSuccess)
        result = writeDICOMFileModules(*modules, file, series.ImageKind);
    return result;
}

int readPathIntoSeries(const char* path, SMDDICOMSeriesModules* series)
{
    if (!path)
        return eResultBadArgument;
    return readDICOMFile(path, series);
}

int readSOPCommon(KpDICOMFile* file, SMDDICOMFileModules* modules, Sint32* imageKind)
{
    if (!file || !modules || !imageKind)
        return eResultBadArgument;
    // Each read runs only if the code before it was success or a tolerated one.
    int result = readFields(file, &modules->SOPCommon, sopCommonAttributeFields());
    if (isToleratedResult(result))
        result = readFileMetaInformation(file, &modules->FileMetaInformation);
    if (isToleratedResult(result))
        result = readDigitalSignaturesMacro(file, &modules->SOPCommon);
    // On a failure imageKind keeps the caller's value; a tolerated code is reported as success.
    if (!isToleratedResult(result))
        return result;
    *imageKind = getImageKind(modules->SOPCommon.SOPClassUID);
    return eResultSuccess;
}

} // namespace NSDICOMWRAPPER
