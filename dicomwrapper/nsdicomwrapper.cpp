#include "nsdicomwrapper.h"

#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dctag.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <atomic>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace NSDICOMWRAPPER {

namespace {

// Index order of the wrapper's VR numbering.
const DcmEVR kVRTable[] = {
    EVR_AE, EVR_AS, EVR_AT, EVR_CS, EVR_DA, EVR_DS, EVR_DT, EVR_FL, EVR_FD, EVR_IS,
    EVR_LO, EVR_LT, EVR_OB, EVR_OF, EVR_OW, EVR_PN, EVR_SH, EVR_SL, EVR_SQ, EVR_SS,
    EVR_ST, EVR_TM, EVR_UI, EVR_UL, EVR_US, EVR_UT, EVR_ox, EVR_xs, EVR_lt,
};
static_assert(sizeof(kVRTable) / sizeof(kVRTable[0]) == eVRLast + 1, "VR table");

struct STransferSyntaxEntry
{
    int index = 0;
    const char* uid = nullptr;
};

// Index 1 (implicit big endian) has no UID and is mapped separately.
const STransferSyntaxEntry kTransferSyntaxTable[] = {
    {0, UID_LittleEndianImplicitTransferSyntax},
    {2, UID_LittleEndianExplicitTransferSyntax},
    {3, UID_BigEndianExplicitTransferSyntax},
    {4, "1.2.840.10008.1.2.4.50"},
    {5, "1.2.840.10008.1.2.4.51"},
    {6, "1.2.840.10008.1.2.4.52"},
    {7, "1.2.840.10008.1.2.4.53"},
    {8, "1.2.840.10008.1.2.4.54"},
    {9, "1.2.840.10008.1.2.4.55"},
    {10, "1.2.840.10008.1.2.4.56"},
    {11, "1.2.840.10008.1.2.4.57"},
    {12, "1.2.840.10008.1.2.4.58"},
    {13, "1.2.840.10008.1.2.4.59"},
    {14, "1.2.840.10008.1.2.4.60"},
    {15, "1.2.840.10008.1.2.4.61"},
    {16, "1.2.840.10008.1.2.4.62"},
    {17, "1.2.840.10008.1.2.4.63"},
    {18, "1.2.840.10008.1.2.4.64"},
    {19, "1.2.840.10008.1.2.4.65"},
    {20, "1.2.840.10008.1.2.4.66"},
    {21, "1.2.840.10008.1.2.4.70"},
    {22, "1.2.840.10008.1.2.5"},
    {23, "1.2.840.10008.1.2.4.80"},
    {24, "1.2.840.10008.1.2.4.81"},
    {25, "1.2.840.10008.1.2.1.99"},
    {26, "1.2.840.10008.1.2.4.90"},
    {27, "1.2.840.10008.1.2.4.91"},
    {28, "1.2.840.10008.1.2.4.100"},
    {29, "1.2.840.10008.1.2.4.101"},
    {30, "1.2.840.10008.1.2.4.92"},
    {31, "1.2.840.10008.1.2.4.93"},
    {32, "1.2.840.10008.1.2.4.94"},
    {33, "1.2.840.10008.1.2.4.95"},
};

std::atomic<int>& instanceCounter()
{
    static std::atomic<int> counter{1};
    return counter;
}

template <typename T>
std::string formatNumber(T value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

} // namespace

DcmEVR toToolkitVR(int vrIndex)
{
    if (vrIndex < 0 || vrIndex > eVRLast)
        return EVR_UNKNOWN;
    return kVRTable[vrIndex];
}

int fromToolkitVR(DcmEVR vr)
{
    if (vr == EVR_px)
        return eVRox;
    for (int i = 0; i <= eVRLast; ++i) {
        if (kVRTable[i] == vr)
            return i;
    }
    return eVRNone;
}

std::string transferSyntaxUid(int index)
{
    for (const STransferSyntaxEntry& entry : kTransferSyntaxTable) {
        if (entry.index == index)
            return entry.uid;
    }
    return std::string();
}

int transferSyntaxIndexOfUid(const std::string& uid)
{
    for (const STransferSyntaxEntry& entry : kTransferSyntaxTable) {
        if (uid == entry.uid)
            return entry.index;
    }
    return eTSUnknown;
}

E_TransferSyntax toToolkitTransferSyntax(int index)
{
    if (index == eTSBigEndianImplicit)
        return EXS_BigEndianImplicit;
    const std::string uid = transferSyntaxUid(index);
    if (uid.empty())
        return EXS_Unknown;
    return DcmXfer(uid.c_str()).getXfer();
}

int fromToolkitTransferSyntax(E_TransferSyntax xfer)
{
    if (xfer == EXS_Unknown)
        return eTSUnknown;
    if (xfer == EXS_BigEndianImplicit)
        return eTSBigEndianImplicit;
    const DcmXfer info(xfer);
    const char* uid = info.getXferID();
    if (!uid || !*uid)
        return eTSUnknown;
    return transferSyntaxIndexOfUid(uid);
}

STagDescriptor tagDescriptor(const DcmTagKey& key)
{
    const DcmTag tag(key);
    STagDescriptor descriptor{key.getGroup(), key.getElement(), fromToolkitVR(tag.getEVR())};
    return descriptor;
}

int getImageKind(std::string sopClassUid)
{
    if (sopClassUid.empty())
        return eImageKindUnknown;
    if (sopClassUid == "1.2.840.10008.5.1.4.1.1.1" || sopClassUid == "1.2.840.10008.5.1.4.1.1.1.3")
        return eImageKindCR;
    if (sopClassUid == "1.2.840.10008.5.1.4.1.1.2")
        return eImageKindCT;
    if (sopClassUid == "1.2.840.10008.5.1.4.1.1.2.1")
        return eImageKindEnhancedCT;
    if (sopClassUid == "1.2.840.10008.5.1.4.1.1.7")
        return eImageKindSC;
    return eImageKindUnknown;
}

int toInstanceKey(std::string text)
{
    if (text.empty())
        return instanceCounter().fetch_add(1);
    std::istringstream stream(text);
    int value = 0;
    if (!(stream >> value))
        return 0;
    return value;
}

std::string toString(Sint16 value) { return formatNumber(static_cast<int>(value)); }
std::string toString(Uint16 value) { return formatNumber(static_cast<unsigned int>(value)); }
std::string toString(Sint32 value) { return formatNumber(value); }
std::string toString(Uint32 value) { return formatNumber(value); }
std::string toString(Float32 value) { return formatNumber(value); }
std::string toString(Float64 value) { return formatNumber(value); }

namespace {

template <typename T>
std::string formatWithDigits(T value, int digits)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::setprecision(digits) << value;
    return stream.str();
}

template <typename T>
std::string exactText(T value)
{
    if (!std::isfinite(value))
        return formatNumber(value);
    const int most = std::numeric_limits<T>::max_digits10;
    for (int digits = 1; digits < most; ++digits) {
        const std::string text = formatWithDigits(value, digits);
        std::istringstream stream(text);
        stream.imbue(std::locale::classic());
        T back = 0;
        if (stream >> back && back == value)
            return text;
    }
    return formatWithDigits(value, most);
}

} // namespace

std::string toExactString(Float32 value) { return exactText(value); }
std::string toExactString(Float64 value) { return exactText(value); }

std::string toDecimalString(Float64 value)
{
    const size_t kLongest = 16;
    std::string text = exactText(value);
    for (int digits = std::numeric_limits<Float64>::max_digits10; text.size() > kLongest && digits > 1; --digits)
        text = formatWithDigits(value, digits);
    return text;
}

int findPixelData(DcmItem* item, DcmPixelData** pixelData)
{
    if (pixelData)
        *pixelData = nullptr;
    if (!item)
        return eResultNoData;
    DcmElement* element = nullptr;
    if (item->findAndGetElement(DcmTagKey(0x7FE0, 0x0010), element, OFFalse).bad() || !element)
        return eResultAbsent;
    DcmPixelData* found = dynamic_cast<DcmPixelData*>(element);
    if (!found)
        return eResultToolkitFailure;
    if (pixelData)
        *pixelData = found;
    return eResultSuccess;
}

int compactPixelData(DcmItem* dataset)
{
    if (!dataset)
        return eResultNoData;
    DcmPixelData* pixelData = nullptr;
    const int found = findPixelData(dataset, &pixelData);
    if (found != eResultSuccess)
        return found;
    // Keep what was read from the file, so the data set stays in the syntax it was read in.
    pixelData->removeAllButOriginalRepresentations();
    E_TransferSyntax xfer = EXS_Unknown;
    const DcmRepresentationParameter* parameter = nullptr;
    pixelData->getOriginalRepresentationKey(xfer, parameter);
    if (xfer != EXS_Unknown && DcmXfer(xfer).isEncapsulated()) {
        DcmPixelSequence* sequence = nullptr;
        if (pixelData->getEncapsulatedRepresentation(xfer, parameter, sequence).bad() || !sequence)
            return eResultToolkitFailure;
        const unsigned long items = sequence->card();
        for (unsigned long i = 0; i < items; ++i) {
            DcmPixelItem* item = nullptr;
            if (sequence->getItem(item, i).bad() || !item)
                return eResultToolkitFailure;
            item->compact();
        }
    } else {
        pixelData->compact();
    }
    return eResultSuccess;
}

} // namespace NSDICOMWRAPPER
