#pragma once
// KpDICOMWrapper: the wrapper's process-wide network defaults and the switches
// of the toolkit's own log. It holds no state of its own beyond the defaults;
// its operations are static.

#include "dicomwrapperglobal.h"
#include "kpobject.h"
#include "network/kpdicomscu.h"
#include "nsdicomwrapper.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/ofstd/oftypes.h>

#include <string>
#include <vector>

namespace NSDICOMWRAPPER {
struct SMDDICOMSeriesModules;
}

class DICOMWRAPPER_EXPORT KpDICOMWrapper : public KpObject
{
public:
    // The defaults the network entries take for values their callers leave at zero or empty.
    struct SDefaults
    {
        std::string strSCUAETitle;
        Uint32 nMaxPDU = 0;
        Uint32 nDIMSETimeout = 0;
        Uint32 nACSETimeout = 0;
        Uint32 nMinWidth = 0;
        Uint32 nMinHeight = 0;
        Uint32 nMaxWidth = 0;
        Uint32 nMaxHeight = 0;
    };

    static void setDefaultOptions(const std::string& scuAETitle, Uint32 maxPDU, Uint32 dimseTimeout,
                                  Uint32 acseTimeout, Uint32 minWidth, Uint32 minHeight, Uint32 maxWidth,
                                  Uint32 maxHeight);
    static const SDefaults& defaultOptions();

    // Caller's limits, replaced by the defaults when a minimum is 0, then by
    // 1024/1024/8192/8192 when still 0; maxima are at least twice the minima.
    static void getMinMaxResolution(Uint32* minWidth, Uint32* minHeight, Uint32* maxWidth, Uint32* maxHeight,
                                    Uint32 defaultMinWidth, Uint32 defaultMinHeight, Uint32 defaultMaxWidth,
                                    Uint32 defaultMaxHeight);
    // The resolution rule on its own (the network client's).
    static void normalizeResolution(Uint32* minWidth, Uint32* minHeight, Uint32* maxWidth, Uint32* maxHeight);

    // The toolkit's log into fileName (truncated) at level 0 trace .. 5 fatal, any other level off.
    static void setToolkitLog(const char* fileName, int level);
    static void disableToolkitLog();

    // One-call network operations: the caller's empty title and zero options
    // are completed from the defaults, one client runs one operation.
    static std::string getSCUAETitle(const char* scuAETitle, const std::string& fallback);
    static SNetworkOption getNetworkOptions(const SNetworkOption& option, Uint32 maxPDU, Uint32 dimseTimeout,
                                            Uint32 acseTimeout);
    static int echoDICOM(const char* scuAETitle, const SPeerOption& peer, const SNetworkOption& network);
    static int storeDICOM(const char* fileName, const char* sopInstanceUID, const char* modality,
                          const char* studyInstanceUID, const char* seriesInstanceUID, const char* scuAETitle,
                          const SPeerOption& peer, const SNetworkOption& network, NSDICOMSCU::FProgress progress,
                          void* progressContext);
    // One association per copy; after each printed copy the progress function gets
    // the share of copies done as a percentage with the highest bit set.
    static int printDICOM(const char* fileName, const NSDICOMSCU::SPrintOption& option, Uint16 copies,
                          const char* scuAETitle, const SPeerOption& peer, const SNetworkOption& network,
                          Uint32 minWidth, Uint32 minHeight, Uint32 maxWidth, Uint32 maxHeight,
                          NSDICOMSCU::FProgress progress, void* progressContext);

    // The data dictionary's name of a tag.
    static std::string getTagName(NSDICOMWRAPPER::STagDescriptor tag);

    // Series reading. Progress is called with 0..100 after each entry.
    using ProgressCallback = void (*)(Uint32 percent, void* user);
    // One path (kind 1) or buffer (kind 2) into the series record.
    static int readDICOMSource(const NSDICOMWRAPPER::SDICOMSource& source, NSDICOMWRAPPER::SMDDICOMSeriesModules* series);
    // Entry 0 first (its failure is the result), then the last down to the second,
    // counted as read, failed or skipped (another series); a file whose instance
    // number is taken is read beside the first; series kinds above 2 give -50003.
    static int readDICOMSeries(const std::vector<NSDICOMWRAPPER::SDICOMSource>& sources,
                               NSDICOMWRAPPER::SMDDICOMSeriesModules* series, Sint32* read, Sint32* failed,
                               Sint32* skipped, ProgressCallback progress, void* user);
    static int readDICOMSeries(const std::vector<std::string>& paths, NSDICOMWRAPPER::SMDDICOMSeriesModules* series,
                               Sint32* read, Sint32* failed, Sint32* skipped, ProgressCallback progress, void* user);
    // A multi-frame file read over a range of its frames.
    static int readMultiFrameImage(const char* path, NSDICOMWRAPPER::SMDDICOMSeriesModules* series, Uint32 firstFrame,
                                   Uint32 count);
    // Writes every module of the file with the instance key (the first of files
    // that share it) back into its data set and saves it (null path: where it was
    // read from) in a syntax index (-1: its own).
    static int writeDICOMFile(NSDICOMWRAPPER::SMDDICOMSeriesModules* series, Sint32 instanceKey, const char* path,
                              int transferSyntax);
};
