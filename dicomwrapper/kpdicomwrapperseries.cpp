// The wrapper's series reading and the write-back of one file of a series.
#include "kpdicomwrapper.h"

#include "writers/mdfilewriter.h"

#include "logsink.h"

#include <functional>

using namespace NSDICOMWRAPPER;

namespace {

const char* const kLogComponent = "DICOMWrapper";
const char* const kLogDetail = "DICOMWrapperDetail";

void report(KpDICOMWrapper::ProgressCallback progress, void* user, size_t done, size_t total)
{
    // The fraction is cut, not rounded: 1 of 3 gives 33. The total must not be 0, which readSeries
    // ensures by refusing an empty list first.
    if (progress)
        progress(static_cast<Uint32>(static_cast<float>(done) / static_cast<float>(total) * 100.0f), user);
}

// Loads one entry into a fresh file record and reads it into the series;
// `shared` tells whether a file of its instance number was read before.
int readEntry(const std::function<int(KpDICOMFile*)>& load, SMDDICOMSeriesModules* series, bool* shared)
{
    // A fresh record for each entry, so nothing from a failed or skipped file can carry over into
    // the next one.
    SMDDICOMFileModules modules;
    const int loaded = load(&modules.DICOMFile);
    if (loaded != eResultSuccess)
        return loaded;
    const int result = readFileIntoSeries(&modules, series);
    // The record read keeps its texts: the series holds a copy.
    const std::string& number = modules.GeneralImage.InstanceNumber;
    // The file just read is already in the series, so a count of 1 is its own entry and only 2 or
    // more means the number was taken before. A file without an instance number is never reported
    // as shared.
    if (shared)
        *shared = result == eResultSuccess && !number.empty() && series->Instances.count(toInstanceKey(number)) > 1;
    return result;
}

// Turns the untyped source into a load call. The kind alone decides how data is cast, so a wrong
// kind would misread the pointer; data must not be null, which both callers check. Kinds other
// than 1 and 2 are refused.
int loadSource(const SDICOMSource& source, KpDICOMFile* file)
{
    if (source.kind == 1)
        return file->loadFile(static_cast<const char*>(source.data));
    if (source.kind == 2) {
        const SDICOMBuffer* buffer = static_cast<const SDICOMBuffer*>(source.data);
        return file->loadBuffer(buffer->bytes, buffer->length);
    }
    return eResultToolkitFailure;
}

// Common loop of both readDICOMSeries overloads. The read function loads entry i and tells whether
// its instance number was taken; the optional name function only words the log message.
int readSeries(size_t count, const std::function<int(size_t, bool*)>& read, SMDDICOMSeriesModules* series,
               Sint32* readCount, Sint32* failedCount, Sint32* skippedCount, KpDICOMWrapper::ProgressCallback progress,
               void* user, const std::function<std::string(size_t)>& name = {})
{
    if (count == 0)
        return eResultBadArgument;
    if (!series)
        return eResultBadArgument;
    // Entry 0 decides the series that later entries are compared with, so its failure ends the
    // call. The counters are not written in that case, nor when the image kind is refused below.
    const int first = read(0, nullptr);
    if (first != eResultSuccess)
        return first;
    report(progress, user, 1, count);
    if (series->ImageKind > eImageKindEnhancedCT)
        return eResultUnsupportedSyntax;
    Sint32 taken = 1;
    Sint32 failed = 0;
    Sint32 skipped = 0;
    // Inserting into the ordered container does not move existing elements, so this address still
    // identifies the entry after more files have come in.
    const SMDDICOMFileModules* firstRead = &series->Instances.begin()->second;
    // The index is unsigned, so the loop stops at 1 rather than running below 0. With one entry it
    // starts at 0 and the body never runs.
    for (size_t i = count - 1; i >= 1; --i) {
        bool shared = false;
        const int result = read(i, &shared);
        if (result == eResultSuccess) {
            ++taken;
            if (shared)
                Logsink::GetInstance().Log(kLogComponent, Logsink::Info,
                                           (name ? name(i) : "Entry " + std::to_string(i))
                                               + " has the Instance Number of a file already read; both are kept.");
        } else if (result == eResultOtherSeries) {
            ++skipped;
        } else {
            ++failed;
        }
        // Failed and skipped entries count as done as well. With 4 entries the reports are 25, 50,
        // 75 and 100, whatever the results were.
        report(progress, user, size_t(taken + failed + skipped), count);
    }
    if (readCount)
        *readCount = taken;
    if (failedCount)
        *failedCount = failed;
    if (skippedCount)
        *skippedCount = skipped;

    // The first and the last file read again, when the order of reading moved them.
    int result = eResultSuccess;
    Sint32 kind = eImageKindUnknown;
    auto firstEntry = series->Instances.begin();
    // Compares addresses, not keys. If number 5 was read first and 1 and 9 came later, both ends
    // differ from it and both are read again; if 5 is still at the front, only the other end is.
    if (&firstEntry->second != firstRead) {
        // A failure here is returned although the series is filled and the counters are already
        // written.
        result = readSOPCommon(&firstEntry->second.DICOMFile, &firstEntry->second, &kind);
        if (result != eResultSuccess)
            return result;
    }
    auto lastEntry = std::prev(series->Instances.end());
    if (&lastEntry->second != firstRead && lastEntry != firstEntry)
        result = readSOPCommon(&lastEntry->second.DICOMFile, &lastEntry->second, &kind);
    return result;
}

} // namespace

int KpDICOMWrapper::readDICOMSource(const SDICOMSource& source, SMDDICOMSeriesModules* series)
{
    if (!source.data || !series)
        return eResultBadArgument;
    return readEntry([&](KpDICOMFile* file) { return loadSource(source, file); }, series, nullptr);
}

int KpDICOMWrapper::readDICOMSeries(const std::vector<SDICOMSource>& sources, SMDDICOMSeriesModules* series,
                                    Sint32* read, Sint32* failed, Sint32* skipped, ProgressCallback progress, void* user)
{
    return readSeries(sources.size(), [&](size_t i, bool* kept) {
        // A null entry in first place ends the whole call; further down it is just counted as
        // failed.
        if (!sources[i].data)
            return int(eResultBadArgument);
        return readEntry([&](KpDICOMFile* file) { return loadSource(sources[i], file); }, series, kept);
    }, series, read, failed, skipped, progress, user);
}

int KpDICOMWrapper::readDICOMSeries(const std::vector<std::string>& paths, SMDDICOMSeriesModules* series, Sint32* read,
                                    Sint32* failed, Sint32* skipped, ProgressCallback progress, void* user)
{
    return readSeries(paths.size(), [&](size_t i, bool* kept) {
        // Each path is loaded directly, without a source record. The name function makes the log
        // message show the path instead of the entry's index.
        return readEntry([&](KpDICOMFile* file) { return file->loadFile(paths[i].c_str()); }, series, kept);
    }, series, read, failed, skipped, progress, user, [&](size_t i) { return "The file " + paths[i]; });
}

int KpDICOMWrapper::readMultiFrameImage(const char* path, SMDDICOMSeriesModules* series, Uint32 firstFrame, Uint32 count)
{
    Logsink::GetInstance().Log(kLogComponent, Logsink::Debug, std::string("readMultiFrameImage"));
    if (!path || !series)
        return eResultBadArgument;
    SMDDICOMFileModules modules;
    // The file is loaded before the count is looked at, and either failure gives the same result,
    // so the loader's own code does not reach the caller. A count of 0 or 1 is refused.
    if (modules.DICOMFile.loadFile(path) != eResultSuccess || count <= 1) {
        Logsink::GetInstance().Log(kLogDetail, Logsink::Info, std::string("invalid MultiFrameImage"));
        return eResultBadArgument;
    }
    // Has to run before the modules are read, since the series is filled from the file record this
    // call works on.
    const int created = modules.DICOMFile.createMultiFrameImage(path, firstFrame, count);
    if (created != eResultSuccess) {
        Logsink::GetInstance().Log(kLogDetail, Logsink::Info, std::string("createMultiFrameImage failed"));
        return created;
    }
    return readFileIntoSeries(&modules, series);
}

int KpDICOMWrapper::writeDICOMFile(SMDDICOMSeriesModules* series, Sint32 instanceKey, const char* path, int transferSyntax)
{
    if (!series || series->Instances.empty())
        return eResultBadArgument;
    // The entry asked for, for every kind: another file's data never goes out under this one's name.
    // Of files that share the number, the first in the series' order.
    const auto entry = series->Instances.lower_bound(instanceKey);
    // lower_bound gives the first key not below the one asked for. With keys 1, 3, 3 a request for
    // 3 finds the first 3, but a request for 2 also lands there, so the key must be compared.
    if (entry == series->Instances.end() || entry->first != instanceKey)
        return eResultNoData;
    // The modules go into the data set before it is saved. If that fails, nothing is saved, but
    // the data set in memory may already be partly changed.
    const int written = writeFileModules(*series, &entry->second);
    if (written != eResultSuccess)
        return written;
    return entry->second.DICOMFile.saveFile(path, transferSyntax);
}
