// Image conversion and transfer syntax changes of KpDICOMFile.
#include "kpdicomfile.h"

#include "kpdicombounds.h"
#include "logsink.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dccodec.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dcrleerg.h>
#include <dcmtk/dcmimage/dicopx.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmimgle/dipixel.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpeg/djencode.h>
#include <dcmtk/dcmjpls/djdecode.h>
#include <dcmtk/dcmjpls/djencode.h>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

using namespace NSDICOMWRAPPER;

namespace {

const char* const kLogComponent = "DICOMWrapper";

enum ECodecFamily {
    eJpegDecoder,
    eRleDecoder,
    eJpegLsDecoder,
    eJpegEncoder,
    eRleEncoder,
    eJpegLsEncoder,
    eCodecFamilies
};

struct SCodecUse
{
    std::mutex mutex;
    int users = 0;
};

SCodecUse& codecUse(ECodecFamily family)
{
    static SCodecUse uses[eCodecFamilies];
    return uses[family];
}

void registerFamily(ECodecFamily family)
{
    switch (family) {
    case eJpegDecoder:
        DJDecoderRegistration::registerCodecs(EDC_photometricInterpretation, EUC_default, EPC_default, OFTrue);
        break;
    case eRleDecoder:
        DcmRLEDecoderRegistration::registerCodecs();
        break;
    case eJpegLsDecoder:
        DJLSDecoderRegistration::registerCodecs();
        break;
    case eJpegEncoder:
        DJEncoderRegistration::registerCodecs();
        break;
    case eRleEncoder:
        DcmRLEEncoderRegistration::registerCodecs(OFFalse, 0, OFTrue, OFFalse);
        break;
    case eJpegLsEncoder:
        DJLSEncoderRegistration::registerCodecs();
        break;
    default:
        break;
    }
}

void unregisterFamily(ECodecFamily family)
{
    switch (family) {
    case eJpegDecoder: DJDecoderRegistration::cleanup(); break;
    case eRleDecoder: DcmRLEDecoderRegistration::cleanup(); break;
    case eJpegLsDecoder: DJLSDecoderRegistration::cleanup(); break;
    case eJpegEncoder: DJEncoderRegistration::cleanup(); break;
    case eRleEncoder: DcmRLEEncoderRegistration::cleanup(); break;
    case eJpegLsEncoder: DJLSEncoderRegistration::cleanup(); break;
    default: break;
    }
}

// Holds the family registered for the time of one piece of work.
int withFamily(ECodecFamily family, const std::function<int()>& work)
{
    SCodecUse& use = codecUse(family);
    {
        std::lock_guard<std::mutex> lock(use.mutex);
        if (use.users == 0)
            registerFamily(family);
        ++use.users;
    }
    struct Release
    {
        SCodecUse& use;
        ECodecFamily family {};
        ~Release()
        {
            std::lock_guard<std::mutex> lock(use.mutex);
            if (--use.users == 0)
                unregisterFamily(family);
        }
    } release{use, family};
    return work();
}

// Registers the family for the time of one representation change.
int useCodec(ECodecFamily family, DcmDataset* dataset, E_TransferSyntax target)
{
    return withFamily(family, [dataset, target] {
        return dataset->chooseRepresentation(target, nullptr).good() ? eResultSuccess : eResultToolkitFailure;
    });
}

bool isJpeg(int index) { return index >= eTSJPEGProcess1 && index <= eTSJPEGProcess14SV1; }
bool isJpegLs(int index) { return index == eTSJPEGLSLossless || index == eTSJPEGLSLossy; }
bool isJpeg2000(int index) { return index == eTSJPEG2000LosslessOnly || index == eTSJPEG2000; }
bool isNative(int index)
{
    return index == eTSLittleEndianImplicit || index == eTSLittleEndianExplicit || index == eTSBigEndianExplicit;
}
bool isUnhandled(int index) { return index >= eTSMPEG2MainProfileAtMainLevel && index <= eTSLast; }

template <typename T>
void narrowTo16(const T* source, void* buffer, unsigned long count)
{
    if (std::is_signed<T>::value) {
        Sint16* out = static_cast<Sint16*>(buffer);
        for (unsigned long i = 0; i < count; ++i)
            out[i] = static_cast<Sint16>(std::min<double>(32767, std::max<double>(-32768, source[i])));
    } else {
        Uint16* out = static_cast<Uint16*>(buffer);
        for (unsigned long i = 0; i < count; ++i)
            out[i] = static_cast<Uint16>(std::min<double>(65535, std::max<double>(0, source[i])));
    }
}

// The copy's encapsulated pixel data cut to the frames asked (from
// firstFrame, frameCount of them): a decoder decodes every frame it is
// given, and one frame of a file of many is shown by itself.
int keepAskedFrames(DcmDataset* dataset, unsigned long firstFrame, unsigned long frameCount)
{
    Sint32 frames = 1;
    if (frameCount == 0 || dataset->findAndGetSint32(DCM_NumberOfFrames, frames).bad() || frames <= 1)
        return eResultSuccess;
    if (firstFrame >= static_cast<unsigned long>(frames))
        return eResultBadArgument;
    const unsigned long end = std::min<unsigned long>(static_cast<unsigned long>(frames), firstFrame + frameCount);
    if (firstFrame == 0 && end == static_cast<unsigned long>(frames))
        return eResultSuccess;
    DcmElement* element = nullptr;
    DcmPixelData* pixelData = nullptr;
    if (dataset->findAndGetElement(DCM_PixelData, element, OFFalse).good())
        pixelData = dynamic_cast<DcmPixelData*>(element);
    if (!pixelData)
        return eResultNoData;
    E_TransferSyntax xfer = EXS_Unknown;
    const DcmRepresentationParameter* parameter = nullptr;
    pixelData->getOriginalRepresentationKey(xfer, parameter);
    DcmPixelSequence* sequence = nullptr;
    if (pixelData->getEncapsulatedRepresentation(xfer, parameter, sequence).bad() || !sequence)
        return eResultToolkitFailure;
    const Uint32 items = static_cast<Uint32>(sequence->card());
    Uint32 start = 0;
    Uint32 stop = items;
    if (DcmCodec::determineStartFragment(static_cast<Uint32>(firstFrame), frames, sequence, start).bad()
        || (end < static_cast<unsigned long>(frames)
            && DcmCodec::determineStartFragment(static_cast<Uint32>(end), frames, sequence, stop).bad())
        || start < 1 || stop <= start || stop > items)
        return eResultUnsupportedSyntax;
    // Fragments walked from one to the next: found by index, each would be sought from the first.
    std::unique_ptr<DcmPixelSequence> kept(new DcmPixelSequence(DCM_PixelSequenceTag));
    kept->insert(new DcmPixelItem(DcmTag(DCM_Item, EVR_OB))); // an empty offset table
    Uint32 index = 0;
    for (DcmObject* item = sequence->nextInContainer(nullptr); item && index < stop; item = sequence->nextInContainer(item), ++index) {
        if (index >= start)
            kept->insert(new DcmPixelItem(*static_cast<DcmPixelItem*>(item)));
    }
    const OFString count = std::to_string(end - firstFrame).c_str();
    if (dataset->putAndInsertOFStringArray(DCM_NumberOfFrames, count).bad())
        return eResultToolkitFailure;
    pixelData->putOriginalRepresentation(xfer, parameter, kept.release());
    return eResultSuccess;
}

} // namespace

// The JPEG decoders' own wall, behind the bound: the toolkit's libjpeg (8, 12
// and 16 bits) asks its system layer how much its whole-image buffers may take
// (the coefficients of a progressive or multi-scan frame) and, told less than
// they need, stops with an error instead of allocating, as it has no backing
// store. The toolkit's own layer answers "all of it" and cannot be given a
// limit; these answers, found by the dynamic linker ahead of the toolkit's,
// give each decoder at most kJpegWallBytes. An image within the bound needs
// far less.
namespace {
constexpr long kJpegWallBytes = 1l << 30;
long jpegMemoryAvailable(long maxBytes, long allocated)
{
    return allocated >= kJpegWallBytes ? 0 : std::min(maxBytes, kJpegWallBytes - allocated);
}
} // namespace

extern "C" {
long jpeg8_mem_available(void*, long, long, long);
long jpeg12_mem_available(void*, long, long, long);
long jpeg16_mem_available(void*, long, long, long);

__attribute__((visibility("default"))) long jpeg8_mem_available(void*, long, long maxBytes, long allocated)
{
    return jpegMemoryAvailable(maxBytes, allocated);
}
__attribute__((visibility("default"))) long jpeg12_mem_available(void*, long, long maxBytes, long allocated)
{
    return jpegMemoryAvailable(maxBytes, allocated);
}
__attribute__((visibility("default"))) long jpeg16_mem_available(void*, long, long maxBytes, long allocated)
{
    return jpegMemoryAvailable(maxBytes, allocated);
}
}

int KpDICOMFile::withDecoders(int transferSyntax, const std::function<int()>& work)
{
    if (isJpeg(transferSyntax))
        return withFamily(eJpegDecoder, work);
    if (transferSyntax == eTSRLELossless)
        return withFamily(eRleDecoder, work);
    if (isJpegLs(transferSyntax))
        return withFamily(eJpegLsDecoder, work);
    return work();
}

int KpDICOMFile::decompressPixelData(DcmDataset* dataset, int transferSyntax)
{
    if (!dataset)
        return eResultNoData;
    if (isNative(transferSyntax))
        return eResultSuccess;
    // The JPEG 2000 decoder checks the same bound itself; one walk of the fragments is enough.
    if (isJpeg2000(transferSyntax))
        return decodeJpeg2000(dataset);
    const int size = KpDICOMBounds::checkDecodedSize(dataset);
    if (size != eResultSuccess)
        return size;
    if (isJpeg(transferSyntax))
        return useCodec(eJpegDecoder, dataset, EXS_LittleEndianExplicit);
    if (transferSyntax == eTSRLELossless)
        return useCodec(eRleDecoder, dataset, EXS_LittleEndianExplicit);
    if (isJpegLs(transferSyntax))
        return useCodec(eJpegLsDecoder, dataset, EXS_LittleEndianExplicit);
    if (transferSyntax == eTSUnknown || transferSyntax == eTSBigEndianImplicit
        || transferSyntax == eTSDeflatedLittleEndianExplicit || isUnhandled(transferSyntax))
        return eResultUnsupportedSyntax;
    return eResultToolkitFailure;
}

int KpDICOMFile::compressPixelData(DcmDataset* dataset, int transferSyntax)
{
    if (!dataset)
        return eResultNoData;
    if (isNative(transferSyntax) || transferSyntax == eTSDeflatedLittleEndianExplicit || isUnhandled(transferSyntax))
        return eResultSuccess;
    // Encoders take the samples through a toolkit image of the whole pixel data.
    const int size = KpDICOMBounds::checkDecodedSize(dataset);
    if (size != eResultSuccess)
        return size;
    if (isJpeg(transferSyntax))
        return useCodec(eJpegEncoder, dataset, toToolkitTransferSyntax(transferSyntax));
    if (transferSyntax == eTSRLELossless)
        return useCodec(eRleEncoder, dataset, EXS_RLELossless);
    if (isJpegLs(transferSyntax))
        return useCodec(eJpegLsEncoder, dataset, toToolkitTransferSyntax(transferSyntax));
    if (isJpeg2000(transferSyntax))
        return checkJpeg2000Target(dataset);
    if (transferSyntax == eTSUnknown || transferSyntax == eTSBigEndianImplicit)
        return eResultUnsupportedSyntax;
    return eResultToolkitFailure;
}

int KpDICOMFile::prepareTransferSyntax(DcmDataset* dataset, int transferSyntax, int* target)
{
    if (!dataset)
        return eResultNoData;
    // Comparisons use the syntax the data set was read in, not its current representation.
    const int original = fromToolkitTransferSyntax(dataset->getOriginalXfer());
    if (transferSyntax == -1) {
        if (target)
            *target = original;
        return eResultSuccess;
    }
    if (original != eTSUnknown && original != transferSyntax) {
        const int result = decompressPixelData(dataset, original);
        if (result != eResultSuccess)
            return result;
    }
    if (target)
        *target = transferSyntax;
    if (transferSyntax != original)
        return compressPixelData(dataset, transferSyntax);
    return eResultSuccess;
}

int KpDICOMFile::findPixelData(DcmItem* item, DcmPixelData** pixelData)
{
    return NSDICOMWRAPPER::findPixelData(item, pixelData);
}

int KpDICOMFile::getImage(void* buffer, unsigned int* count, SImageInfo* info, void** bitmap, int bits,
                          unsigned long bitmapFrame, double windowCenter, double windowWidth)
{
    return getImage(buffer, count, info, 0, 0, bitmap, bits, bitmapFrame, windowCenter, windowWidth);
}

int KpDICOMFile::getImage(void* buffer, unsigned int* count, SImageInfo* info, unsigned long firstFrame,
                          unsigned long frameCount, void** bitmap, int bits, unsigned long bitmapFrame,
                          double windowCenter, double windowWidth)
{
    if (bitmap)
        *bitmap = nullptr;
    const STagDescriptor pixelTag{0x7FE0, 0x0010, eVRox};
    DcmItem* item = nullptr;
    const int found = findTagContainer(tagKey(pixelTag), m_pFileFormat, m_pCurrentItem, &item, true, false);
    if (found != eResultSuccess && found != eResultEmpty)
        return found;
    DcmDataset* dataset = m_pFileFormat ? m_pFileFormat->getDataset() : nullptr;
    if (!dataset || item != dataset)
        return eResultNoData;
    // Checked before the copy and every decoder: a few kilobytes may claim gigabytes.
    const int size = KpDICOMBounds::checkDecodedSize(dataset, firstFrame, frameCount, m_strFilePath.c_str());
    if (size != eResultSuccess)
        return size;

    unsigned int localCount = 0;
    SImageInfo localInfo;
    int result = eResultSuccess;
    try {
        // Decoding works on a copy: decoders may change attributes such as the
        // photometric interpretation, and the data set must stay as read.
        // Native pixel data is only read, so it needs no copy.
        const E_TransferSyntax original = dataset->getOriginalXfer();
        const bool decode = original != EXS_Unknown && !isNative(fromToolkitTransferSyntax(original));
        std::unique_ptr<DcmDataset> copy;
        if (decode)
            copy.reset(new DcmDataset(*dataset));
        DcmDataset* work = decode ? copy.get() : dataset;
        // Only the frames asked are decoded; the copy then begins with them.
        const unsigned long first = decode && frameCount > 0 ? 0 : firstFrame;
        if (decode && frameCount > 0)
            result = keepAskedFrames(work, firstFrame, frameCount);
        if (decode && result == eResultSuccess)
            result = decompressPixelData(work, fromToolkitTransferSyntax(original));
        if (result == eResultSuccess && !work->canWriteXfer(EXS_LittleEndianExplicit, EXS_Unknown))
            result = eResultUnsupportedSyntax;
        if (result == eResultSuccess)
            result = convertImage(work, buffer, count ? count : &localCount, info ? info : &localInfo, first,
                              frameCount, bitmap, bits, bitmapFrame, windowCenter, windowWidth);
    } catch (const std::bad_alloc& e) {
        const char* what = e.what();
        const std::string message = std::string("The bad allocation exception when handling DicomImage occurred. [error message : ")
                                    + ((what && *what) ? what : "Unknown exception") + "]";
        Logsink::GetInstance().Log(kLogComponent, Logsink::Debug, message);
        result = eResultMemoryExhausted;
    } catch (...) {
        Logsink::GetInstance().Log(kLogComponent, Logsink::Debug,
                                   std::string("An unknown exception when handling DicomImage occurred."));
        result = eResultToolkitFailure;
    }
    compactPixelData(dataset);
    return result;
}

int KpDICOMFile::getPreviewBitmap(void** bitmap, unsigned long maxSide, unsigned int* width, unsigned int* height,
                                  double windowCenter, double windowWidth)
{
    *bitmap = nullptr;
    *width = 0;
    *height = 0;
    if (maxSide == 0)
        return eResultBadArgument;
    // What a viewer of the whole image could not open is not previewed either.
    DcmDataset* dataset = m_pFileFormat ? m_pFileFormat->getDataset() : nullptr;
    const int size = KpDICOMBounds::checkDecodedSize(dataset, 0, 0, m_strFilePath.c_str());
    if (size != eResultSuccess)
        return size;
    m_nPreviewSide = maxSide;
    m_nPreviewWidth = 0;
    m_nPreviewHeight = 0;
    unsigned int count = 0;
    SImageInfo info;
    const int result = getImage(nullptr, &count, &info, 0, 1, bitmap, 24, 0, windowCenter, windowWidth);
    m_nPreviewSide = 0;
    if (result == eResultSuccess && *bitmap) {
        *width = static_cast<unsigned int>(m_nPreviewWidth);
        *height = static_cast<unsigned int>(m_nPreviewHeight);
    }
    return result;
}

namespace {

constexpr unsigned long kRoomPagePart = 1ul << 20;

// The pages of `bytes` at `data` made at once, not a fault at a time as they
// are written. The room is shared memory (the decode helper's memfd): its
// pages mapped for reading are writable too, sixteen mapped a fault, some
// three times faster than mapping them for writing one a fault; memory of
// the caller's own that it has written is mapped as it is.
void makePages(void* data, unsigned long bytes)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(data) & ~(page - 1);
    madvise(reinterpret_cast<void*>(start), reinterpret_cast<uintptr_t>(data) + bytes - start, MADV_POPULATE_READ);
}

// Work of `count` parts taken one at a time by threads of its own and by
// the caller when it waits for the whole: no part waits for a thread the
// system has not run yet.
class CSharedParts
{
public:
    static constexpr unsigned long kMostThreads = 3;

    CSharedParts(unsigned long count, std::function<void(unsigned long)> work) : m_count(count), m_work(std::move(work)) {}
    ~CSharedParts() { finish(); }
    CSharedParts(const CSharedParts&) = delete;
    CSharedParts& operator=(const CSharedParts&) = delete;

    // Up to `threads` (at most kMostThreads) threads take parts; false when none could be started.
    bool start(unsigned long threads)
    {
        bool started = false;
        for (unsigned long i = 0; i < std::min(threads, kMostThreads); ++i) {
            try {
                m_threads[i] = std::thread([this]() { run(); });
                started = true;
            } catch (const std::system_error&) {
                break; // the caller takes what they would have
            }
        }
        return started;
    }

    // The parts no thread took done here; then every part is done.
    void finish()
    {
        run();
        for (std::thread& thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

private:
    void run()
    {
        for (unsigned long part = m_next++; part < m_count; part = m_next++)
            m_work(part);
    }

    const unsigned long m_count;
    const std::function<void(unsigned long)> m_work;
    std::atomic<unsigned long> m_next {0};
    std::thread m_threads[kMostThreads];
};

// One row of grey values as 24-bit pixels (each value in all three bytes),
// eight pixels a step.
void greyRow(const Uint8* from, Uint8* to, unsigned long columns)
{
    unsigned long x = 0;
    for (; x + 8 <= columns; x += 8, from += 8, to += 24) {
        const Uint64 p[8] = {from[0], from[1], from[2], from[3], from[4], from[5], from[6], from[7]};
        const Uint64 words[3] = {p[0] * 0x010101u | p[1] * 0x010101u << 24 | p[2] * 0x0101u << 48,
                                 p[2] | p[3] * 0x010101u << 8 | p[4] * 0x010101u << 32 | p[5] << 56,
                                 p[5] * 0x0101u | p[6] * 0x010101u << 16 | p[7] * 0x010101u << 40};
        std::memcpy(to, &words[0], 8);
        std::memcpy(to + 8, &words[1], 8);
        std::memcpy(to + 16, &words[2], 8);
    }
    for (; x < columns; ++x, ++from, to += 3)
        to[0] = to[1] = to[2] = *from;
}

#if defined(__x86_64__)
// The same, sixteen pixels a step with byte shuffles.
__attribute__((target("ssse3"))) void greyRowShuffled(const Uint8* from, Uint8* to, unsigned long columns)
{
    const __m128i first = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
    const __m128i second = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
    const __m128i third = _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
    unsigned long x = 0;
    for (; x + 16 <= columns; x += 16, from += 16, to += 48) {
        const __m128i grey = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(grey, first));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), _mm_shuffle_epi8(grey, second));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 32), _mm_shuffle_epi8(grey, third));
    }
    greyRow(from, to, columns - x);
}
#endif

// A monochrome image's 24-bit bitmap of one frame as the toolkit's
// createWindowsDIB makes it (its 8-bit output, each value in all three
// bytes of a pixel, rows padded to 4 bytes with zeros, top row first), into
// `*data` or, when that is null, memory of its own; false when the toolkit
// gives no output. The toolkit widens a byte at a time, some three times slower.
bool greyBitmap(DicomImage& image, unsigned long frame, void** data)
{
    const unsigned long columns = image.getWidth();
    const unsigned long rows = image.getHeight();
    const Uint8* grey = static_cast<const Uint8*>(image.getOutputData(8, frame, 0));
    if (!grey || columns == 0 || rows == 0)
        return false;
    const unsigned long line = (columns * 3 + 3) / 4 * 4;
    std::unique_ptr<Uint8[]> own;
    if (!*data)
        own.reset(new Uint8[line * rows]);
    Uint8* bytes = own ? own.get() : static_cast<Uint8*>(*data);
#if defined(__x86_64__)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    void (*const row)(const Uint8*, Uint8*, unsigned long) = shuffles ? greyRowShuffled : greyRow;
#else
    void (*const row)(const Uint8*, Uint8*, unsigned long) = greyRow;
#endif
    const auto widen = [=](unsigned long from, unsigned long to) {
        for (unsigned long y = from; y < to; ++y) {
            row(grey + y * columns, bytes + y * line, columns);
            std::memset(bytes + y * line + columns * 3, 0, line - columns * 3);
        }
    };
    // A large frame's rows are widened in parts of kWidenRows on two more threads.
    constexpr unsigned long kWidenRows = 64;
    constexpr unsigned long kWidenThreadPixels = 1000000;
    CSharedParts parts((rows + kWidenRows - 1) / kWidenRows, [&](unsigned long part) {
        widen(part * kWidenRows, std::min(rows, (part + 1) * kWidenRows));
    });
    if (columns * rows >= kWidenThreadPixels)
        parts.start(2);
    parts.finish();
    image.deleteOutputData();
    if (own)
        *data = own.release();
    return true;
}

} // namespace

int KpDICOMFile::getImageBitmapInto(void* room, unsigned long roomBytes, SImageInfo* info, void** bitmap,
                                    double windowCenter, double windowWidth)
{
    m_pBitmapRoom = room;
    m_nBitmapRoomBytes = roomBytes;
    // The room's pages for the bitmap the header tells are made in parts of
    // kRoomPagePart on two threads of their own while the pixel data is read
    // and converted, which takes about as long; what they have not begun
    // when the bitmap is written is made then.
    DcmDataset* dataset = m_pFileFormat ? m_pFileFormat->getDataset() : nullptr;
    Uint16 rows = 0;
    Uint16 columns = 0;
    unsigned long bytes = 0;
    if (room && dataset && dataset->findAndGetUint16(DCM_Rows, rows).good()
        && dataset->findAndGetUint16(DCM_Columns, columns).good())
        bytes = (columns * 3ul + 3) / 4 * 4 * rows;
    if (bytes > roomBytes)
        bytes = 0;
    CSharedParts pages((bytes + kRoomPagePart - 1) / kRoomPagePart, [room, bytes](unsigned long part) {
        makePages(static_cast<char*>(room) + part * kRoomPagePart, std::min(kRoomPagePart, bytes - part * kRoomPagePart));
    });
    if (bytes > 0 && pages.start(2))
        m_waitForRoomPages = [&pages]() { pages.finish(); };
    unsigned int count = 0;
    const int result = getImage(nullptr, &count, info, 0, 1, bitmap, 24, 0, windowCenter, windowWidth);
    pages.finish();
    m_waitForRoomPages = nullptr;
    m_pBitmapRoom = nullptr;
    m_nBitmapRoomBytes = 0;
    return result;
}

int KpDICOMFile::convertImage(DcmDataset* dataset, void* buffer, unsigned int* count, SImageInfo* info,
                              unsigned long firstFrame, unsigned long frameCount, void** bitmap, int bits,
                              unsigned long bitmapFrame, double windowCenter, double windowWidth)
{
    DicomImage image(dataset, EXS_LittleEndianExplicit, CIF_UseAbsolutePixelRange | CIF_UsePartialAccessToPixelData,
                     firstFrame, frameCount);
    if (image.getStatus() != EIS_Normal)
        return eResultToolkitFailure;

    info->nPhotometric = static_cast<int>(image.getPhotometricInterpretation());
    info->nFrames = static_cast<unsigned int>(image.getFrameCount());
    info->nRows = static_cast<unsigned int>(image.getHeight());
    info->nColumns = static_cast<unsigned int>(image.getWidth());

    // Attributes are read from the file's own data set.
    const STagDescriptor pixelSpacing{0x0028, 0x0030, -1};
    getFloat64(pixelSpacing, &info->dRowSpacing, 0);
    getFloat64(pixelSpacing, &info->dColumnSpacing, 1);
    info->vecWindows.clear();
    const STagDescriptor windowCenterTag{0x0028, 0x1050, -1};
    const STagDescriptor windowWidthTag{0x0028, 0x1051, -1};
    const bool monochrome = image.isMonochrome() != 0;
    for (unsigned long i = 0; monochrome && i < image.getWindowCount(); ++i) {
        Float64 center = 0.0;
        Float64 width = 0.0;
        getFloat64(windowCenterTag, &center, i);
        getFloat64(windowWidthTag, &width, i);
        info->vecWindows.emplace_back(center, width);
    }
    getFloat64(STagDescriptor{0x0028, 0x1052, -1}, &info->dRescaleIntercept, 0);
    getFloat64(STagDescriptor{0x0028, 0x1053, -1}, &info->dRescaleSlope, 0);
    getString(STagDescriptor{0x0028, 0x1054, -1}, &info->strRescaleType, false);

    // The value range is read once; the window below takes it too.
    double minimum = 0.0;
    double maximum = 0.0;
    if (monochrome) {
        image.getMinMaxValues(minimum, maximum, 0);
        info->dMinValue = minimum;
        info->dMaxValue = maximum;
        image.getMinMaxValues(info->dMinRange, info->dMaxRange, 1);
    }

    const int result = copyPixelBuffer(image.getInterData(), buffer, count, info);

    if (bitmap) {
        DicomImage* used = nullptr;
        std::unique_ptr<DicomImage> grey;
        if (bits == 8) {
            if (monochrome) {
                used = &image;
            } else {
                grey.reset(image.createMonochromeImage(0.299, 0.587, 0.114));
                used = grey.get();
            }
        } else if (bits == 24 || bits == 32) {
            used = &image;
        }
        if (used) {
            // The window is chosen on the whole image, a preview's scaled copy takes the same.
            bool window = false;
            bool firstWindow = false;
            double center = windowCenter;
            double width = windowWidth;
            if (used->isMonochrome()) {
                if (windowWidth > 0.0) {
                    window = true;
                } else if (used->getWindowCount() > 0) {
                    firstWindow = true;
                    window = used->setWindow(0) != 0 && used->getWindow(center, width) != 0;
                } else if (used->getDepth() > 8) {
                    if (used != &image)
                        used->getMinMaxValues(minimum, maximum, 0);
                    center = (minimum + maximum + 1) * 0.5 + 0.5;
                    width = maximum - minimum + 1;
                    window = true;
                }
            }
            std::unique_ptr<DicomImage> scaled;
            const unsigned long longer = std::max(used->getWidth(), used->getHeight());
            if (m_nPreviewSide > 0 && longer > m_nPreviewSide) {
                const auto fit = [&](unsigned long side) {
                    return std::max(1ul, (side * m_nPreviewSide + longer / 2) / longer);
                };
                scaled.reset(used->createScaledImage(fit(used->getWidth()), fit(used->getHeight()), 1, 0));
                if (!scaled || scaled->getStatus() != EIS_Normal)
                    return eResultToolkitFailure;
                used = scaled.get();
            }
            m_nPreviewWidth = used->getWidth();
            m_nPreviewHeight = used->getHeight();
            if (window)
                used->setWindow(center, width);
            else if (firstWindow)
                used->setWindow(0);
            // The caller's memory where the bitmap fits, its pages made at once.
            void* data = nullptr;
            unsigned long room = 0;
            const unsigned long bytes = (used->getWidth() * static_cast<unsigned long>(bits / 8) + 3) / 4 * 4 * used->getHeight();
            if (m_pBitmapRoom && bits == 24 && bytes <= m_nBitmapRoomBytes) {
                data = m_pBitmapRoom;
                room = m_nBitmapRoomBytes;
                if (m_waitForRoomPages)
                    m_waitForRoomPages();
                else
                    makePages(data, bytes);
            }
            const bool dibFailed = bits == 24 && used->isMonochrome() ? !greyBitmap(*used, bitmapFrame, &data)
                                                                      : used->createWindowsDIB(data, room, bitmapFrame, bits, 0, 1) == 0;
            if (dibFailed) {
                if (data != m_pBitmapRoom)
                    delete[] static_cast<Uint8*>(data);
                data = nullptr;
            }
            *bitmap = data;
        }
    }
    return result;
}

int KpDICOMFile::copyPixelBuffer(const DiPixel* inter, void* buffer, unsigned int* count, SImageInfo* info)
{
    if (!inter)
        return eResultNoData;
    const int planes = inter->getPlanes();
    const unsigned long pixels = inter->getCount();
    const unsigned long samples = static_cast<unsigned long>(planes) * pixels;
    *count = static_cast<unsigned int>(samples);
    if (samples == 0)
        return eResultEmpty;
    const int representation = static_cast<int>(inter->getRepresentation());
    if (representation < 0 || representation > 5)
        return eResultUnsupportedValue;
    info->nRepresentation = representation;
    const bool wide = representation >= static_cast<int>(EPR_Uint32);
    const bool isSigned = (representation % 2) == 1;

    int result = eResultSuccess;
    if (buffer) {
        if (planes == 1) {
            const void* data = inter->getData();
            if (!data) {
                result = eResultToolkitFailure;
            } else if (!wide) {
                const size_t bytes = representation <= static_cast<int>(EPR_Sint8) ? 1 : 2;
                std::memcpy(buffer, data, samples * bytes);
            } else if (isSigned) {
                narrowTo16(static_cast<const Sint32*>(data), buffer, samples);
            } else {
                narrowTo16(static_cast<const Uint32*>(data), buffer, samples);
            }
        } else {
            const DiColorPixel* colour = dynamic_cast<const DiColorPixel*>(inter);
            const unsigned long frames = info->nFrames ? info->nFrames : 1;
            if (!colour) {
                result = eResultNoData;
            } else if (!wide) {
                if (!colour->getPixelData(buffer, samples, pixels / frames, frames, 0))
                    result = eResultToolkitFailure;
            } else {
                // 32-bit colour samples are narrowed like monochrome ones; the caller's buffer holds 16-bit samples.
                std::unique_ptr<Uint32[]> wideSamples(new Uint32[samples]);
                if (!colour->getPixelData(wideSamples.get(), samples, pixels / frames, frames, 0))
                    result = eResultToolkitFailure;
                else if (isSigned)
                    narrowTo16(reinterpret_cast<const Sint32*>(wideSamples.get()), buffer, samples);
                else
                    narrowTo16(wideSamples.get(), buffer, samples);
            }
        }
    }

    if (wide) {
        info->nRepresentation = isSigned ? static_cast<int>(EPR_Sint16) : static_cast<int>(EPR_Uint16);
        info->dMinRange = isSigned ? -32768.0 : 0.0;
        info->dMaxRange = isSigned ? 32767.0 : 65535.0;
        info->dRescaleIntercept = 0.0;
        info->dRescaleSlope = 1.0;
        info->strRescaleType = "US";
        info->dMinValue = std::max(info->dMinValue, info->dMinRange);
        info->dMaxValue = std::min(info->dMaxValue, info->dMaxRange);
    }
    return result;
}
