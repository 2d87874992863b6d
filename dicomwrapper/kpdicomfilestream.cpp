// Saving to memory and to an open stream, loading from them, a new PixelData
// element for the caller to fill, and frame access through the toolkit image.
#include "kpdicomfile.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcistrmb.h>
#include <dcmtk/dcmdata/dcostrmb.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include "kpdicombounds.h"
#include "logsink.h"

#include <QString>

#include <cstring>
#include <memory>
#include <new>

#include <unistd.h>

using namespace NSDICOMWRAPPER;

namespace {

const char* const kLogComponent = "DICOMWrapper";
// Component of the two frame reading methods, getMultiFramePixelInfo and getMultiFramePixelData;
// the rest of the messages here go under kLogComponent.
const char* const kLogDetail = "DICOMWrapperDetail";
// Limit handed to the toolkit's read, above which it may put off loading an element's value;
// loadBuffer loads all data afterwards, so no value stays behind.
constexpr Uint32 kMaxReadLength = 4096;
// Headroom over the calculated length, because the write recalculates group lengths after the
// estimate was taken. An estimate of 10000 bytes gives a block of 14096.
constexpr Uint32 kBufferReserve = 4096;

void logLine(const char* component, Logsink::Level level, const std::string& text)
{
    Logsink::GetInstance().Log(component, level, text);
}

} // namespace

// Encodes the whole file into a new[] block that the caller must release with delete[]. A failed
// encoding also leaves the block in *buffer, so ownership passes whenever *buffer is not null,
// whatever the result.
int KpDICOMFile::saveToBuffer(Uint8** buffer, Uint32* length, int transferSyntax)
{
    // Dropped before the arguments are checked, so even a refused call leaves no current item for
    // later methods such as createPixelData.
    m_pCurrentItem = nullptr;
    if (buffer)
        *buffer = nullptr;
    if (!buffer || !length)
        return eResultBadArgument;
    if (!m_pFileFormat || !m_pFileFormat->getDataset())
        return eResultNoData;
    DcmDataset* dataset = m_pFileFormat->getDataset();
    // Stays in scope until the return, so a file format placed here outlives the write made
    // through `written`.
    std::unique_ptr<DcmFileFormat> converted;
    DcmFileFormat* written = nullptr;
    E_TransferSyntax xfer = EXS_Unknown;
    const int prepared = prepareWrite(transferSyntax, &converted, &written, &xfer);
    if (prepared != eResultSuccess)
        return prepared;

    const Uint32 estimate = written->calcElementLength(xfer, EET_UndefinedLength);
    const Uint32 size = estimate + kBufferReserve;
    *length = size;
    // The sum is 32 bits wide and may wrap: an estimate of 4294965000 plus 4096 gives 1800, which
    // is below the estimate, and no block is allocated.
    Uint8* block = size > estimate ? new (std::nothrow) Uint8[size] : nullptr;
    if (!block) {
        compactPixelData(dataset);
        return eResultToolkitFailure;
    }
    *buffer = block;
    DcmOutputBufferStream stream(block, size);
    // The toolkit keeps its write progress in the elements, so each write is bracketed by
    // transferInit and transferEnd; transferEnd runs on failure too.
    written->transferInit();
    const OFCondition status = written->write(stream, xfer, EET_UndefinedLength, nullptr, EGL_recalcGL, EPD_noChange,
                                              0, 0, 0, EWM_fileformat);
    written->transferEnd();
    int result = eResultSuccess;
    // Until here *length is the size of the block; only a good write lowers it to the bytes really
    // encoded.
    if (status.good()) {
        *length = static_cast<Uint32>(stream.tell());
    } else {
        logLine(kLogComponent, Logsink::Debug, std::string("Cannot encode the DICOM file: ") + status.text());
        result = eResultToolkitFailure;
    }
    compactPixelData(dataset);
    return result;
}

int KpDICOMFile::saveToFileHandle(FILE* stream, int transferSyntax)
{
    if (!stream)
        return eResultBadArgument;
    Uint8* block = nullptr;
    Uint32 length = 0;
    int result = saveToBuffer(&block, &length, transferSyntax);
    // Taken over before the result is looked at, since saveToBuffer may hand out a block together
    // with an error.
    std::unique_ptr<Uint8[]> owned(block);
    if (result != eResultSuccess)
        return result;
    // Writing starts at the beginning whatever the stream's position was; the result of rewind is
    // not needed, as a pipe simply cannot seek.
    std::rewind(stream);
    // The flush must come before the cut below, which works on the descriptor and knows nothing of
    // bytes still held by the stream.
    if (std::fwrite(block, 1, length, stream) != length || std::fflush(stream) != 0)
        return eResultToolkitFailure;
    // A regular file keeps exactly the encoded bytes; a pipe cannot be cut and needs not.
    const int descriptor = ::fileno(stream);
    if (descriptor >= 0 && ::lseek(descriptor, 0, SEEK_CUR) >= 0 && ::ftruncate(descriptor, off_t(length)) != 0)
        result = eResultToolkitFailure;
    return result;
}

int KpDICOMFile::loadBuffer(const Uint8* bytes, Uint32 length)
{
    if (!m_pFileFormat)
        m_pFileFormat = new (std::nothrow) DcmFileFormat();
    m_pCurrentItem = nullptr;
    if (!m_pFileFormat)
        return eResultNoData;
    if (!bytes || length == 0)
        return eResultBadArgument;
    // Checked on the raw bytes, before the toolkit's parser sees them. A refusal also clears the
    // file format, so the data loaded earlier is gone.
    if (KpDICOMBounds::checkNesting(bytes, length) != eResultSuccess) {
        m_pFileFormat->clear();
        return eResultToolkitFailure;
    }
    DcmInputBufferStream stream;
    stream.setBuffer(bytes, length);
    // Marks the buffer as the whole input; without it the parser would take a short buffer as a
    // pause and wait for more bytes.
    stream.setEos();
    m_pFileFormat->clear();
    m_pFileFormat->transferInit();
    const OFCondition status = m_pFileFormat->read(stream, EXS_Unknown, EGL_noChange, kMaxReadLength);
    m_pFileFormat->transferEnd();
    if (status.bad()) {
        logLine(kLogComponent, Logsink::Debug, std::string("Cannot read the DICOM buffer: ") + status.text());
        return eResultToolkitFailure;
    }
    // Nothing refers to the caller's bytes afterwards.
    if (m_pFileFormat->loadAllDataIntoMemory().bad())
        return eResultToolkitFailure;
    return eResultSuccess;
}

// Reads the stream from its start, whatever its position, and needs one that can seek, as the size
// is taken from its end.
int KpDICOMFile::loadFileHandle(FILE* stream)
{
    if (!stream)
        return eResultBadArgument;
    if (std::fseek(stream, 0, SEEK_END) != 0)
        return eResultToolkitFailure;
    const long size = std::ftell(stream);
    // Empty input is refused, and so is a size over 4294967295, which the Uint32 length of
    // loadBuffer could not hold.
    if (size <= 0 || static_cast<unsigned long>(size) > 0xFFFFFFFFul)
        return eResultToolkitFailure;
    std::unique_ptr<Uint8[]> block(new (std::nothrow) Uint8[static_cast<size_t>(size)]);
    if (!block)
        return eResultToolkitFailure;
    std::rewind(stream);
    if (std::fread(block.get(), 1, static_cast<size_t>(size), stream) != static_cast<size_t>(size))
        return eResultToolkitFailure;
    return loadBuffer(block.get(), static_cast<Uint32>(size));
}

// Adds a zeroed pixel data element of byteCount bytes and lends its array to the caller. The
// element owns the array, so the caller fills it but must not delete it.
int KpDICOMFile::createPixelData(Uint8** bytes, Uint32 byteCount)
{
    if (!m_pFileFormat) {
        m_pFileFormat = new (std::nothrow) DcmFileFormat();
        m_pCurrentItem = nullptr;
    }
    const DcmTagKey key(0x7FE0, 0x0010);
    DcmDataset* dataset = m_pFileFormat ? m_pFileFormat->getDataset() : nullptr;
    if (!dataset)
        return eResultToolkitFailure;
    // Looks at the top level only: pixel data inside a sequence item does not count here.
    if (dataset->tagExists(key, OFFalse)) {
        logLine(kLogComponent, Logsink::Debug, "There is already created pixel data.");
        return eResultToolkitFailure;
    }
    DcmItem* target = nullptr;
    const int selected = findTagContainer(key, m_pFileFormat, m_pCurrentItem, &target, false, false);
    if (selected != eResultSuccess) {
        logLine(kLogComponent, Logsink::Debug, "Failed to get DICOM item.");
        return selected;
    }
    DcmPixelData* pixelData = new (std::nothrow) DcmPixelData(DcmTag(key, EVR_OB));
    // A successful insert passes ownership to the target item; after a failed one the element is
    // still ours to delete.
    if (!pixelData || target->insert(pixelData, OFFalse).bad()) {
        delete pixelData;
        return eResultToolkitFailure;
    }
    Uint8* array = nullptr;
    const OFCondition status = pixelData->createUint8Array(byteCount, array);
    if (status.bad() || (byteCount > 0 && !array)) {
        logLine(kLogComponent, Logsink::Info,
                std::string("Failed to create pixel data [Error message : ") + status.text() + "]");
        return eResultMemoryExhausted;
    }
    if (array && byteCount > 0)
        std::memset(array, 0, byteCount);
    if (bytes)
        *bytes = array;
    return eResultSuccess;
}

int KpDICOMFile::createMultiFrameImage(const char* path, Uint32 firstFrame, Uint32 count)
{
    logLine(kLogComponent, Logsink::Debug, "createMultiFrameImage");
    if (count < 2) {
        Logsink::GetInstance().Assert("nCount > 1", nullptr, "KpDICOMFile::createMultiFrameImage", "KpDICOMWrapper",
                                      __LINE__, std::string());
        return eResultToolkitFailure;
    }
    // The former image goes before the path and the file are checked, so a failure from here on
    // does not bring it back; a count below 2 returned earlier and kept it.
    delete m_pImage;
    m_pImage = nullptr;
    if (!path)
        return eResultNoData;
    // The toolkit image reads the file itself: it is bounded as a load is first.
    KpDICOMFile bounded;
    if (bounded.loadFile(path) != eResultSuccess)
        return eResultNoData;
    const int size = KpDICOMBounds::checkDecodedSize(bounded.fileFormat()->getDataset(), firstFrame, count, path);
    if (size != eResultSuccess)
        return size;
    m_pImage = openMultiFrameImage(path, firstFrame, count);
    // The number of frames asked for, which may differ from the count the image itself reports.
    m_nImageFrames = count;
    if (!m_pImage || m_pImage->getStatus() != EIS_Normal)
        return eResultNoData;
    return eResultSuccess;
}

// The caller owns the image and must check its status: null means refused nesting or no memory,
// while a file the toolkit cannot use gives an object with a bad status.
DicomImage* KpDICOMFile::openMultiFrameImage(const char* path, Uint32 firstFrame, Uint32 count)
{
    if (KpDICOMBounds::checkNesting(path) != eResultSuccess)
        return nullptr;
    return new (std::nothrow) DicomImage(path, CIF_UsePartialAccessToPixelData, firstFrame, count);
}

void KpDICOMFile::getMultiFramePixelInfo(SMultiFramePixelInfo* info, DicomImage* image)
{
    logLine(kLogDetail, Logsink::Debug, "getMultiFramePixelInfo");
    if (!info || !image || image->getStatus() != EIS_Normal)
        return;
    info->nPhotometric = static_cast<Sint32>(image->getPhotometricInterpretation());
    info->nFrames = static_cast<Sint32>(image->getFrameCount());
    info->nRows = static_cast<Sint32>(image->getHeight());
    info->nColumns = static_cast<Sint32>(image->getWidth());
    if (image->isMonochrome()) {
        // Mode 0 gives the lowest and highest values present, mode 1 the range the representation
        // allows. Colour images leave all four fields untouched.
        image->getMinMaxValues(info->dMinValue, info->dMaxValue, 0);
        image->getMinMaxValues(info->dMinRange, info->dMaxRange, 1);
    }
}

// With a null buffer this is a query: count and info are filled and nothing is copied. They are
// also filled before a bad frame or a small buffer is refused.
int KpDICOMFile::getMultiFramePixelData(void* buffer, Uint32 capacity, Sint32* count, SMultiFramePixelInfo* info,
                                        Sint32 frame)
{
    logLine(kLogDetail, Logsink::Debug, "getMultiFramePixelData");
    if (!m_pImage || m_pImage->getStatus() != EIS_Normal)
        return eResultNoData;
    getMultiFramePixelInfo(info, m_pImage);
    const DiPixel* inter = m_pImage->getInterData();
    if (!inter)
        return eResultNoData;
    // Samples of all planes together, so three planes of 1000 pixels count as 3000.
    const unsigned long samples = inter->getCount() * unsigned(inter->getPlanes());
    if (count)
        *count = static_cast<Sint32>(samples);
    if (info && samples != 0 && int(inter->getRepresentation()) >= 0 && int(inter->getRepresentation()) <= 5)
        info->nRepresentation = static_cast<Sint32>(inter->getRepresentation());
    if (!buffer)
        return eResultSuccess;
    const unsigned long frameSize = m_pImage->getOutputDataSize();
    const unsigned long frames = m_pImage->getFrameCount();
    // The frame and the caller's buffer are checked: nothing is copied past either.
    if (frame < 0 || static_cast<unsigned long>(frame) >= frames || capacity < frameSize)
        return eResultBadArgument;
    const unsigned long dataSize = samples * ((inter->getRepresentation() <= EPR_Sint8) ? 1
                                             : (inter->getRepresentation() <= EPR_Sint16) ? 2 : 4);
    // The frame must end within the intermediate data, whose sample size may differ from the
    // output's. Frame 2 of 524288 bytes needs 3 * 524288 = 1572864 bytes there.
    if ((static_cast<unsigned long>(frame) + 1) * frameSize > dataSize)
        return eResultBadArgument;
    std::memcpy(buffer, static_cast<const Uint8*>(inter->getData()) + static_cast<unsigned long>(frame) * frameSize,
                frameSize);
    return eResultSuccess;
}
