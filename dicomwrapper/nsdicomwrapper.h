#pragma once
// Shared records, result codes and helpers of the DICOM wrapper.
//
// Value representations and transfer syntaxes have the wrapper's own fixed
// numbering (below); it is translated to the toolkit's enumerations through
// explicit tables, never by casting.

#include "dicomwrapperglobal.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctagkey.h>
#include <dcmtk/dcmdata/dcvr.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

class DcmItem;
class DcmPixelData;

namespace NSDICOMWRAPPER {

// Result codes of the wrapper and its callers.
enum EResult {
    eResultSuccess = 0,
    eResultToolkitFailure = -1,
    eResultMemoryExhausted = -1012,
    eResultBadArgument = -50000,
    eResultNoData = -50001,
    eResultUnsupportedValue = -50002,
    eResultUnsupportedSyntax = -50003,
    eResultAbsent = -50004,
    eResultEmpty = -50005,
    eResultOtherSeries = -50006
};

// Value representation indexes.
enum EVRIndex {
    eVRNone = -1,
    eVRAE = 0, eVRAS, eVRAT, eVRCS, eVRDA, eVRDS, eVRDT, eVRFL, eVRFD, eVRIS,
    eVRLO, eVRLT, eVROB, eVROF, eVROW, eVRPN, eVRSH, eVRSL, eVRSQ, eVRSS,
    eVRST, eVRTM, eVRUI, eVRUL, eVRUS, eVRUT, eVRox, eVRxs, eVRlt,
    eVRLast = eVRlt,
    eVRUnknown = 39
};

// Transfer syntax indexes.
enum ETransferSyntax {
    eTSUnknown = -1,
    eTSLittleEndianImplicit = 0,
    eTSBigEndianImplicit = 1,
    eTSLittleEndianExplicit = 2,
    eTSBigEndianExplicit = 3,
    eTSJPEGProcess1 = 4,
    eTSJPEGProcess14SV1 = 21,
    eTSRLELossless = 22,
    eTSJPEGLSLossless = 23,
    eTSJPEGLSLossy = 24,
    eTSDeflatedLittleEndianExplicit = 25,
    eTSJPEG2000LosslessOnly = 26,
    eTSJPEG2000 = 27,
    eTSMPEG2MainProfileAtMainLevel = 28,
    eTSMPEG2MainProfileAtHighLevel = 29,
    eTSJPEG2000MulticomponentLosslessOnly = 30,
    eTSJPEG2000Multicomponent = 31,
    eTSJPIPReferenced = 32,
    eTSJPIPReferencedDeflate = 33,
    eTSLast = 33
};

// Image kind by SOP class.
enum EImageKind {
    eImageKindUnknown = -1,
    eImageKindCR = 0,
    eImageKindCT = 1,
    eImageKindEnhancedCT = 2,
    eImageKindSC = 3
};

// One attribute: group, element and the VR index to assume (-1: the dictionary's).
struct STagDescriptor
{
    Uint16 nGroup = 0;
    Uint16 nElement = 0;
    Sint32 nVR = 0;
};

struct SDate
{
    int nYear = -1;
    int nMonth = -1;
    int nDay = -1;
};

struct STime
{
    int nHour = -1;
    int nMinute = -1;
    double dSecond = -1.0;
    double dTimeZone = 0.0;
};

// A DT value taken apart; unknown parts keep -1 (time zone 0).
struct SDateTime
{
    SDate date;
    STime time;
};

// The frames of a file's toolkit image.
struct SMultiFramePixelInfo
{
    Sint32 nPhotometric = 0;
    Sint32 nRepresentation = -1;
    Sint32 nFrames = 0;
    Sint32 nRows = 0;
    Sint32 nColumns = 0;
    double dMinValue = 0.0;
    double dMaxValue = 0.0;
    double dMinRange = 0.0;
    double dMaxRange = 0.0;
};

// A whole DICOM file in memory.
struct SDICOMBuffer
{
    Uint32 length = 0;
    const Uint8* bytes = nullptr;
};

// One source of a series: kind 1 a path (C string), kind 2 an SDICOMBuffer.
struct SDICOMSource
{
    const void* data = nullptr;
    Sint32 kind = 0;
};

// What the image conversion reports about the converted pixel data.
struct SImageInfo
{
    int nPhotometric = 0;
    int nRepresentation = -1;
    unsigned int nFrames = 0;
    unsigned int nRows = 0;
    unsigned int nColumns = 0;
    double dMinValue = 0.0;
    double dMaxValue = 0.0;
    double dMinRange = 0.0;
    double dMaxRange = 0.0;
    double dRowSpacing = 0.0;
    double dColumnSpacing = 0.0;
    std::vector<std::pair<double, double>> vecWindows;
    double dRescaleIntercept = 0.0;
    double dRescaleSlope = 0.0;
    std::string strRescaleType;
};

// Translation tables between the wrapper's numbering and the toolkit's.
DICOMWRAPPER_EXPORT DcmEVR toToolkitVR(int vrIndex);
// 0..28, or -1 for every other toolkit VR.
DICOMWRAPPER_EXPORT int fromToolkitVR(DcmEVR vr);
DICOMWRAPPER_EXPORT E_TransferSyntax toToolkitTransferSyntax(int index);
// 0..33, or -1 for a toolkit syntax without an index.
DICOMWRAPPER_EXPORT int fromToolkitTransferSyntax(E_TransferSyntax xfer);
// UID of an index; empty for -1, 1 (no UID) and indexes outside the table.
DICOMWRAPPER_EXPORT std::string transferSyntaxUid(int index);
DICOMWRAPPER_EXPORT int transferSyntaxIndexOfUid(const std::string& uid);

// A descriptor from a toolkit tag key, with the dictionary's VR when it has an index.
DICOMWRAPPER_EXPORT STagDescriptor tagDescriptor(const DcmTagKey& key);
inline DcmTagKey tagKey(const STagDescriptor& tag) { return DcmTagKey(tag.nGroup, tag.nElement); }

// Image kind of a SOP class UID (exact comparison).
DICOMWRAPPER_EXPORT int getImageKind(std::string sopClassUid);

// Instance key: the number a text starts with (0 when none); an empty text
// takes the next value of one process-wide counter starting at 1.
DICOMWRAPPER_EXPORT int toInstanceKey(std::string text);

// The number a text begins with, by stream extraction into a value preset to 0.
template <typename T>
T stringToNumber(std::string text)
{
    std::istringstream stream(text);
    T value = 0;
    stream >> value;
    if (stream.fail())
        return T(0);
    return value;
}

// Default-formatted decimal text of a number.
DICOMWRAPPER_EXPORT std::string toString(Sint16 value);
DICOMWRAPPER_EXPORT std::string toString(Uint16 value);
DICOMWRAPPER_EXPORT std::string toString(Sint32 value);
DICOMWRAPPER_EXPORT std::string toString(Uint32 value);
DICOMWRAPPER_EXPORT std::string toString(Float32 value);
DICOMWRAPPER_EXPORT std::string toString(Float64 value);

// Texts of values the program computes, so that writing them keeps them whole:
// the shortest decimal text that reads back as the same number (FL, FD).
DICOMWRAPPER_EXPORT std::string toExactString(Float32 value);
DICOMWRAPPER_EXPORT std::string toExactString(Float64 value);
// A decimal string (DS) value: the exact text when it has at most 16
// characters, else the most precise one that fits.
DICOMWRAPPER_EXPORT std::string toDecimalString(Float64 value);

// The pixel data element (7FE0,0010) of the item itself: eResultSuccess,
// eResultNoData without an item, eResultAbsent without the element.
DICOMWRAPPER_EXPORT int findPixelData(DcmItem* item, DcmPixelData** pixelData);

// Drops the pixel data representations that were not read from the file and
// releases pixel values that can be read again from the file.
DICOMWRAPPER_EXPORT int compactPixelData(DcmItem* dataset);

} // namespace NSDICOMWRAPPER
