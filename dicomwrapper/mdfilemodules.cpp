#include "mdfilemodules.h"

#include <dcmtk/dcmdata/dcdeftag.h>

#include <algorithm>
#include <utility>

namespace NSDICOMWRAPPER {

namespace {

int numberOfFrames(KpDICOMFile* file, Sint32* frames)
{
    *frames = 0;
    return file->getSint32(tagDescriptor(DCM_NumberOfFrames), frames, 0);
}

// CT and enhanced CT: an enhanced multi-frame object has its pixel measures in
// the first shared functional groups item instead of the image plane.
int readCTModules(KpDICOMFile* file, SMDDICOMFileModules* modules)
{
    Sint32 frames = 0;
    bool enhanced = false;
    if (numberOfFrames(file, &frames) == eResultSuccess && frames > 1)
        enhanced = KpDICOMFile::readFirstSharedPixelMeasures(DCM_SharedFunctionalGroupsSequence, file,
                                                             &modules->SharedPixelMeasures) == eResultSuccess;
    if (!enhanced) {
        int result = readImagePlane(file, &modules->ImagePlane);
        if (!isToleratedResult(result))
            return result;
        result = readCTImage(file, &modules->CTImage);
        if (!isToleratedResult(result))
            return result;
    }
    if (numberOfFrames(file, &frames) != eResultSuccess || frames <= 0)
        return eResultSuccess;
    const int result = readMultiFrameFunctionalGroups(file, &modules->MultiFrameFunctionalGroups);
    return isToleratedResult(result) ? int(eResultSuccess) : result;
}

} // namespace

int readFileModules(KpDICOMFile* file, SMDDICOMFileModules* modules, Sint32* imageKind)
{
    if (!file || !modules || !imageKind)
        return eResultBadArgument;
    const std::function<int()> steps[] = {
        [&] { return readFields(file, &modules->SOPCommon, sopCommonAttributeFields()); },
        [&] { return readFileMetaInformation(file, &modules->FileMetaInformation); },
        [&] { return readDigitalSignaturesMacro(file, &modules->SOPCommon); },
        [&] { return readGeneralImage(file, &modules->GeneralImage); },
        [&] { return readImagePixel(file, &modules->ImagePixel); },
        [&] { return readVOILUT(file, &modules->VOILUT); },
        [&] { return readAdditionalImageAttributes(file, &modules->AdditionalImageAttributes); },
    };
    for (const auto& step : steps) {
        const int result = step();
        if (!isToleratedResult(result))
            return result;
    }
    *imageKind = getImageKind(modules->SOPCommon.SOPClassUID);
    int result = eResultSuccess;
    switch (*imageKind) {
    case eImageKindCR:
        result = readImagePlane(file, &modules->ImagePlane);
        if (isToleratedResult(result))
            result = readCRImage(file, &modules->CRImage);
        break;
    case eImageKindCT:
    case eImageKindEnhancedCT:
        result = readCTModules(file, modules);
        break;
    case eImageKindSC:
        result = readMultiFrame(file, &modules->MultiFrame);
        if (isToleratedResult(result))
            result = readSCImage(file, &modules->SCImage);
        break;
    default:
        break;
    }
    return isToleratedResult(result) ? int(eResultSuccess) : result;
}

namespace {

// The order of two files of one instance number: by SOP Instance UID, then by path.
bool comesBefore(SMDDICOMFileModules& file, SMDDICOMFileModules& other)
{
    const int byUid = file.SOPCommon.SOPInstanceUID.compare(other.SOPCommon.SOPInstanceUID);
    if (byUid != 0)
        return byUid < 0;
    return file.DICOMFile.getPath() < other.DICOMFile.getPath();
}

// Fills the record and adds it to the series; `take` moves it in (its wrapper
// with the data set) instead of copying it.
int readIntoSeries(SMDDICOMFileModules* modules, SMDDICOMSeriesModules* series, bool take)
{
    if (!modules || !series)
        return eResultBadArgument;
    KpDICOMFile* file = &modules->DICOMFile;
    if (series->Instances.empty()) {
        int result = readFileModules(file, modules, &series->ImageKind);
        if (result == eResultSuccess)
            result = readPatient(file, &series->Patient);
        if (result == eResultSuccess)
            result = readGeneralStudy(file, &series->GeneralStudy);
        if (result == eResultSuccess)
            result = readGeneralSeries(file, &series->GeneralSeries, series->ImageKind);
        if (result == eResultSuccess)
            result = readGeneralEquipment(file, &series->GeneralEquipment, series->ImageKind);
        if (result != eResultSuccess)
            return result;
    } else {
        std::string seriesUID;
        const int found = file->getString(tagDescriptor(DCM_SeriesInstanceUID), &seriesUID, false);
        if (!isToleratedResult(found))
            return found;
        if (seriesUID != series->GeneralSeries.SeriesInstanceUID)
            return eResultOtherSeries;
        Sint32 kind = eImageKindUnknown;
        const int result = readFileModules(file, modules, &kind);
        if (result != eResultSuccess)
            return result;
        if (kind != series->ImageKind)
            return eResultUnsupportedSyntax;
    }
    // A key already taken keeps every file under it, ordered whatever the order of reading.
    const Sint32 key = toInstanceKey(modules->GeneralImage.InstanceNumber);
    const auto same = series->Instances.equal_range(key);
    const auto place = std::find_if(same.first, same.second, [&](auto& entry) { return comesBefore(*modules, entry.second); });
    if (take)
        series->Instances.emplace_hint(place, key, std::move(*modules));
    else
        series->Instances.emplace_hint(place, key, *modules);
    return eResultSuccess;
}

} // namespace

int readSeriesModules(SMDDICOMFileModules* modules, SMDDICOMSeriesModules* series)
{
    return readIntoSeries(modules, series, false);
}

int readDICOMFile(const char* fileName, SMDDICOMSeriesModules* series)
{
    if (!fileName || !series)
        return eResultBadArgument;
    SMDDICOMFileModules modules;
    const int loaded = modules.DICOMFile.loadFile(fileName);
    if (loaded != eResultSuccess)
        return loaded;
    return readIntoSeries(&modules, series, true);
}

} // namespace NSDICOMWRAPPER
