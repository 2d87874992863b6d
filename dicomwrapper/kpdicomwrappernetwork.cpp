// The wrapper's one-call network entries and the tag name lookup.
#include "kpdicomwrapper.h"

#include "logsink.h"

#include <dcmtk/dcmdata/dctag.h>

#include <climits>

namespace {

const char* const kLog = "DICOMWrapper";
const char* const kLogDetail = "DICOMWrapperDetail";

void detail(const char* text)
{
    Logsink::GetInstance().Log(kLogDetail, Logsink::Info, std::string(text));
}

} // namespace

// Picks the first non-empty title: the caller's, then the fallback, then the built-in one. Null
// and "" count alike as not given, so the result is never empty.
std::string KpDICOMWrapper::getSCUAETitle(const char* scuAETitle, const std::string& fallback)
{
    detail("Started to get SCU AETitle.");
    std::string title = "KpDICOMSCU";
    if (scuAETitle && *scuAETitle)
        title = scuAETitle;
    else if (!fallback.empty())
        title = fallback;
    detail("Finished to get SCU AETitle.");
    return title;
}

SNetworkOption KpDICOMWrapper::getNetworkOptions(const SNetworkOption& option, Uint32 maxPDU, Uint32 dimseTimeout,
                                                 Uint32 acseTimeout)
{
    detail("Started to get network options.");
    // Works on a copy, so the caller's option stays unchanged. Each value is completed on its own:
    // the caller's, else the default passed in, else the constant. With a PDU of 0 and a default
    // of 0 the result is 16384, while a given 32768 is kept whatever the default says.
    SNetworkOption completed = option;
    // Given values stay as they are, also outside the range the client accepts.
    if (completed.nMaxPDU == 0)
        completed.nMaxPDU = maxPDU != 0 ? maxPDU : 16384;
    if (completed.nDIMSETimeout == 0)
        completed.nDIMSETimeout = dimseTimeout != 0 ? dimseTimeout : 10;
    if (completed.nACSETimeout == 0)
        completed.nACSETimeout = acseTimeout != 0 ? acseTimeout : 10;
    detail("Finished to get network options.");
    return completed;
}

int KpDICOMWrapper::echoDICOM(const char* scuAETitle, const SPeerOption& peer, const SNetworkOption& network)
{
    const SDefaults& values = defaultOptions();
    const std::string title = getSCUAETitle(scuAETitle, values.strSCUAETitle);
    const SNetworkOption options = getNetworkOptions(network, values.nMaxPDU, values.nDIMSETimeout, values.nACSETimeout);
    // The title string is declared before the client and so outlives it, which keeps the c_str()
    // pointer valid. The four zeros stand where printDICOM passes its resolution limits.
    KpDICOMSCU client(title.c_str(), peer, options, 0, 0, 0, 0);
    return client.verification();
}

int KpDICOMWrapper::storeDICOM(const char* fileName, const char* sopInstanceUID, const char* modality,
                               const char* studyInstanceUID, const char* seriesInstanceUID, const char* scuAETitle,
                               const SPeerOption& peer, const SNetworkOption& network, NSDICOMSCU::FProgress progress,
                               void* progressContext)
{
    // Checked before any client is created, so a null name never leads to a network operation. The
    // other texts are passed on as they came.
    if (!fileName)
        return NSDICOMWRAPPER::eResultBadArgument;
    const SDefaults& values = defaultOptions();
    const std::string title = getSCUAETitle(scuAETitle, values.strSCUAETitle);
    const SNetworkOption options = getNetworkOptions(network, values.nMaxPDU, values.nDIMSETimeout, values.nACSETimeout);
    KpDICOMSCU client(title.c_str(), peer, options, 0, 0, 0, 0);
    return client.store(fileName, sopInstanceUID, modality, studyInstanceUID, seriesInstanceUID, progress,
                        progressContext);
}

int KpDICOMWrapper::printDICOM(const char* fileName, const NSDICOMSCU::SPrintOption& option, Uint16 copies,
                               const char* scuAETitle, const SPeerOption& peer, const SNetworkOption& network,
                               Uint32 minWidth, Uint32 minHeight, Uint32 maxWidth, Uint32 maxHeight,
                               NSDICOMSCU::FProgress progress, void* progressContext)
{
    Logsink::GetInstance().Log(kLog, Logsink::Info, std::string("Started to print DICOM."));
    // Stays 0 when copies is 0: the loop is skipped and the call reports success without creating
    // a client.
    int result = 0;
    if (!fileName) {
        result = NSDICOMWRAPPER::eResultBadArgument;
    } else {
        const SDefaults& values = defaultOptions();
        // The limits are by-value parameters, so completing them here does not reach the caller.
        // Once is enough, because each copy uses the same four values.
        getMinMaxResolution(&minWidth, &minHeight, &maxWidth, &maxHeight, values.nMinWidth, values.nMinHeight,
                            values.nMaxWidth, values.nMaxHeight);
        // The counter is wider than the Uint16 copies, so it cannot wrap before it reaches the
        // limit, even at 65535.
        for (Uint32 copy = 0; copy < copies; ++copy) {
            const std::string title = getSCUAETitle(scuAETitle, defaultOptions().strSCUAETitle);
            const SNetworkOption options = getNetworkOptions(network, defaultOptions().nMaxPDU,
                                                             defaultOptions().nDIMSETimeout,
                                                             defaultOptions().nACSETimeout);
            {
                // The inner block destroys the client before the result is examined and progress
                // is reported, so each copy has a client of its own. The client is asked for 1
                // copy; the repetition is done by this loop.
                KpDICOMSCU client(title.c_str(), peer, options, minWidth, minHeight, maxWidth, maxHeight);
                result = client.print(fileName, option, 1, progress, progressContext);
            }
            // The first failing copy ends the job and its code is returned. Copies printed before
            // it stay printed, and no share is reported for the failed one.
            if (result != 0)
                break;
            if (progress) {
                // After the first of 3 copies this is 33.3, cut to 33; the callback then gets
                // 0x80000021, a negative int. A receiver tests the highest bit and masks it off to
                // get 33.
                const float percent = static_cast<float>(copy + 1) / static_cast<float>(copies) * 100.0f;
                // The copies' share carries the highest bit, apart from the transfer percentages.
                const Uint32 marked = static_cast<Uint32>(percent) | 0x80000000u;
                progress(static_cast<int>(static_cast<Sint32>(marked)), progressContext);
            }
        }
    }
    Logsink::GetInstance().Log(kLog, Logsink::Info, std::string("Finished to print DICOM."));
    return result;
}

std::string KpDICOMWrapper::getTagName(NSDICOMWRAPPER::STagDescriptor tag)
{
    const DcmTagKey key(tag.nGroup, tag.nElement);
    // A VR of -1 leaves the choice to the toolkit's data dictionary; other values are cast
    // straight to the toolkit's VR enumeration, so they must be its numbers.
    DcmTag toolkitTag = tag.nVR == -1 ? DcmTag(key) : DcmTag(key, DcmVR(static_cast<DcmEVR>(tag.nVR)));
    const char* name = toolkitTag.getTagName();
    // The name belongs to the local tag object, so it is copied into a string before that object
    // goes away.
    return name ? std::string(name) : std::string();
}
