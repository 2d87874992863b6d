// JPEG 2000 pixel data decoding of KpDICOMFile with OpenJPEG.
#include "kpdicombounds.h"
#include "kpdicomfile.h"
#include "kpdicomj2k.h"
#include "picturewalk.h"

#include <dcmtk/dcmdata/dccodec.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>

#include <openjpeg.h>

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace NSDICOMWRAPPER;

namespace {

// Turns the encapsulated code streams of a data set's pixel data into plain samples held in the
// same element. The path runs from locating the pixel sequence, through grouping its items into
// frames, to decoding each frame from memory and writing the samples back interleaved. Storing
// waits until every frame has decoded and the layouts agree, so a bad frame leaves no partly
// written picture. Size is checked in stages, on the data set first, then on the stream's own main
// header, then on the image OpenJPEG has set up.
constexpr OPJ_SIZE_T kStreamBufferSize = 1048576;

// Decoder threads: one per core, capped by KALVORA_J2K_THREADS (1 decodes on the calling thread only).
int decoderThreads()
{
    // Worked out once, on the first call, so a later change of the environment variable has no
    // effect in a running process.
    static const int threads = [] {
        int count = static_cast<int>(std::thread::hardware_concurrency());
        // hardware_concurrency may return 0 when the number of cores is not known.
        if (count < 1)
            count = 1;
        bool ok = false;
        const int cap = qEnvironmentVariableIntValue("KALVORA_J2K_THREADS", &ok);
        // The cap can lower the count but not raise it: with 8 cores, 4 gives 4 and 16 gives 8.
        // Zero, a negative number or text that is no integer is ignored.
        if (ok && cap >= 1)
            count = std::min(count, cap);
        return count;
    }();
    return threads;
}

// Decoder input over one code stream held in memory.
struct SMemoryStream
{
    Uint8* start = nullptr;
    // Next byte to read, kept between start and start + length by the read, skip and seek
    // callbacks.
    Uint8* position = nullptr;
    Uint32 length = 0;
};

// Copies what is left when less than the request remains: with 10 bytes left and 1048576 asked
// for, it returns 10, and the next call returns -1.
OPJ_SIZE_T readStream(void* buffer, OPJ_SIZE_T bytes, void* user)
{
    SMemoryStream* stream = static_cast<SMemoryStream*>(user);
    const Uint8* end = stream->start + stream->length;
    const OPJ_SIZE_T available = static_cast<OPJ_SIZE_T>(end - stream->position);
    const OPJ_SIZE_T count = std::min(bytes, available);
    // OpenJPEG takes (OPJ_SIZE_T)-1 as the end of the stream; a plain 0 would not tell it to stop.
    if (count == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    std::memcpy(buffer, stream->position, count);
    stream->position += count;
    return count;
}

OPJ_SIZE_T writeStream(void* buffer, OPJ_SIZE_T bytes, void* user)
{
    SMemoryStream* stream = static_cast<SMemoryStream*>(user);
    std::memcpy(stream->position, buffer, bytes);
    stream->position += bytes;
    stream->length += static_cast<Uint32>(bytes);
    return bytes;
}

// Moves forward from the current position. At byte 90 of 100, skipping 10 lands on the end and
// returns 10, while skipping 11 also lands on the end but returns -1.
OPJ_OFF_T skipStream(OPJ_OFF_T bytes, void* user)
{
    SMemoryStream* stream = static_cast<SMemoryStream*>(user);
    const Uint8* end = stream->start + stream->length;
    // Comparing with the bytes left, rather than adding first, keeps the pointer from being formed
    // beyond the buffer.
    if (bytes >= 0 && bytes <= end - stream->position) {
        stream->position += bytes;
        return bytes;
    }
    stream->position = stream->start + stream->length;
    return -1;
}

// The offset counts from the start of the stream, unlike the skip. An offset equal to length is
// accepted and leaves nothing to read.
OPJ_BOOL seekStream(OPJ_OFF_T offset, void* user)
{
    SMemoryStream* stream = static_cast<SMemoryStream*>(user);
    if (offset >= 0 && offset <= static_cast<OPJ_OFF_T>(stream->length)) {
        stream->position = stream->start + offset;
        return OPJ_TRUE;
    }
    stream->position = stream->start + stream->length;
    return OPJ_FALSE;
}

// A decoder's codec and stream freed: on a thread of their own where the
// codec has threads (joining them and freeing the tile's structures takes
// about as long as storing the samples), so the picture does not wait.
// The decoded image is the caller's and no part of either.
void releaseDecoder(opj_codec_t* codec, opj_stream_t* stream)
{
    // Captured by value, since the thread may outlive the caller's frame. The codec goes first,
    // because destroying it ends the worker threads it owns.
    const auto release = [codec, stream]() {
        opj_destroy_codec(codec);
        opj_stream_destroy(stream);
    };
    if (decoderThreads() > 1) {
        try {
            std::thread(release).detach();
            // Once the thread has started it owns both handles; going on to the call below would
            // free them twice.
            return;
        } catch (const std::system_error&) {
        }
    }
    release();
}

// Owns the decoded images, so each early return of decodeJpeg2000 frees the frames gathered so
// far. Pass the vector by reference: a copy of this struct would destroy the same images again.
struct SFrames
{
    std::vector<opj_image*> images;
    ~SFrames()
    {
        for (opj_image* image : images)
            opj_image_destroy(image);
    }
};

// Decoded frames must share one layout of 1 or 3 full-size components of 8 to 16 bits.
int checkFrames(const std::vector<opj_image*>& frames)
{
    // Needs at least one frame; decodeJpeg2000 makes at least one range, so the list is not empty
    // here.
    const opj_image* first = frames.front();
    if (first->numcomps != 1 && first->numcomps != 3)
        return eResultUnsupportedSyntax;
    const OPJ_UINT32 width = first->comps[0].w;
    const OPJ_UINT32 height = first->comps[0].h;
    const OPJ_UINT32 precision = first->comps[0].prec;
    for (const opj_image* image : frames) {
        if (image->numcomps != first->numcomps)
            return eResultUnsupportedSyntax;
        for (OPJ_UINT32 c = 0; c < image->numcomps; ++c) {
            const opj_image_comp& comp = image->comps[c];
            // Subsampled colour fails here, as its chroma planes are smaller than the first
            // component. Precision is compared for equality; which depths can be stored is decided
            // by the caller.
            if (comp.w != width || comp.h != height || comp.prec != precision || !comp.data)
                return eResultUnsupportedSyntax;
        }
    }
    return eResultSuccess;
}

// One component's samples cut to the stored width (8 or 16 bits), as the
// low bits of each: on SSE2 eight or sixteen at a time, the sign of the low
// bits spread first so that the saturating packs keep them as they are.
template <typename T>
void narrowSamples(const OPJ_INT32* data, OPJ_UINT32 count, T* samples)
{
    static_assert(sizeof(T) == 1 || sizeof(T) == 2, "8 or 16-bit samples");
    OPJ_UINT32 i = 0;
#if defined(__SSE2__)
    // Bits above the stored width: 24 for 8-bit samples, 16 for 16-bit ones.
    constexpr int kShift = 32 - 8 * int(sizeof(T));
    const auto low = [](const OPJ_INT32* at) {
        const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // For 8 bits, 200 becomes 0xC8000000 and then -56, which the signed packs store as byte
        // 0xC8, again 200. Packed without the shifts, 200 would saturate to 127.
        return _mm_srai_epi32(_mm_slli_epi32(value, kShift), kShift);
    };
    if (sizeof(T) == 2) {
        for (; i + 8 <= count; i += 8) {
            const __m128i packed = _mm_packs_epi32(low(data + i), low(data + i + 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + i), packed);
        }
    } else {
        for (; i + 16 <= count; i += 16) {
            const __m128i first = _mm_packs_epi32(low(data + i), low(data + i + 4));
            const __m128i second = _mm_packs_epi32(low(data + i + 8), low(data + i + 12));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + i), _mm_packs_epi16(first, second));
        }
    }
#endif
    // Takes what the vector loops left over, or everything without SSE2: of 20 samples the last 4
    // come here at either width.
    for (; i < count; ++i)
        samples[i] = static_cast<T>(static_cast<Uint32>(data[i]));
}

// T sets the stored width, and create must be the DcmPixelData method that allocates that type.
// All frames go into one buffer, one after the other. The sizes come from the first frame, so
// checkFrames must have passed before: the loops read every component of every frame at that size.
template <typename T>
int storeSamples(const std::vector<opj_image*>& frames, DcmPixelData* pixelData, int bits,
                 OFCondition (DcmPixelData::*create)(const Uint32, T*&), DcmEVR vr)
{
    if (frames.empty() || !pixelData || (bits != 8 && bits != 16))
        return eResultToolkitFailure;
    const opj_image* first = frames.front();
    if (!first || !first->comps || (first->numcomps != 1 && first->numcomps != 3))
        return eResultToolkitFailure;
    const OPJ_UINT32 components = first->numcomps;
    const OPJ_UINT32 width = first->comps[0].w;
    const OPJ_UINT32 height = first->comps[0].h;
    if (width == 0 || height == 0)
        return eResultToolkitFailure;
    const unsigned long long perFrame = static_cast<unsigned long long>(components) * width * height;
    const unsigned long long total = perFrame * frames.size();
    // A DICOM element length has 32 bits and 0xFFFFFFFF means undefined length, so 0xFFFFFFFE is
    // the largest usable one. For 3 components of 1000 x 1000 in 16 bits, 100 frames take
    // 600,000,000 bytes and pass; 1000 frames take 6,000,000,000 and are refused. This also keeps
    // the casts and the 32-bit pixel count below from wrapping.
    if (total * sizeof(T) > 0xFFFFFFFEull)
        return eResultToolkitFailure;
    // The buffer belongs to pixelData; this pointer just walks through it and must not be freed.
    T* samples = nullptr;
    pixelData->setVR(vr);
    if ((pixelData->*create)(static_cast<Uint32>(total), samples).bad() || !samples)
        return eResultToolkitFailure;
    // Set again after the allocation, so that the element ends up with the requested VR whatever
    // the create call left there.
    pixelData->setVR(vr);
    const T mask = static_cast<T>(~T(0));
    const OPJ_UINT32 pixels = width * height;
    for (const opj_image* image : frames) {
        if (components == 1) {
            narrowSamples(image->comps[0].data, pixels, samples);
            samples += pixels;
            continue;
        }
        // Colour goes from separate component planes to pixel order, R G B R G B, which is what
        // Planar Configuration 0 describes.
        for (OPJ_UINT32 i = 0; i < pixels; ++i) {
            for (OPJ_UINT32 c = 0; c < components; ++c)
                *samples++ = static_cast<T>(static_cast<Uint32>(image->comps[c].data[i]) & mask);
        }
    }
    return eResultSuccess;
}

// OpenJPEG's wall behind the bound: the image its header declares, at the 4
// bytes a sample OpenJPEG holds, within what an image may take before a tile
// is decoded. OpenJPEG has no memory limit of its own.
bool withinDecoderWall(const opj_image_t* image)
{
    // Summed over the components: 3 of 10000 x 10000 come to 1,200,000,000 bytes, however few bits
    // a sample has.
    unsigned long long bytes = 0;
    for (OPJ_UINT32 c = 0; c < image->numcomps && image->comps; ++c) {
        bytes += 4ull * image->comps[c].w * image->comps[c].h;
        if (bytes > KpDICOMBounds::kMaxDecodedBytes)
            return false;
    }
    return true;
}

// A frame's code stream as the picture walker reads it.
class CStreamBytes : public kalvora::CPictureBytes
{
public:
    CStreamBytes(const Uint8* data, Uint32 length) : m_data(data), m_length(length) {}
    qint64 read(quint64 offset, uchar* into, qint64 count) override
    {
        // Must come before the subtraction below, which is unsigned and would wrap for an offset
        // past the end.
        if (offset >= m_length)
            return 0;
        const qint64 got = std::min<qint64>(count, qint64(m_length - offset));
        std::memcpy(into, m_data + offset, size_t(got));
        return got;
    }

private:
    // Borrowed, not copied: the stream's bytes must outlive this object.
    const Uint8* m_data;
    Uint32 m_length;
};

// Whether the stream's main header declares the data set's samples a pixel:
// OpenJPEG sets up every component of every tile while it reads the header,
// so one that does not is refused before it is given the stream.
bool componentsAreSamples(const Uint8* data, Uint32 length, Uint16 samples)
{
    CStreamBytes bytes(data, length);
    kalvora::SCodeStreamFrame frame;
    return kalvora::walkJpeg2000MainHeader(bytes, length, &frame, nullptr) && frame.components.size() == samples;
}

} // namespace

// Success means the element exists, not that the pointer is set: if the element is of another
// class, the cast yields null. Callers that use the pointer have to test it, as
// getJpeg2000Sequence and checkJpeg2000Target do.
int KpDICOMFile::findPixelDataElement(DcmDataset* dataset, DcmPixelData** pixelData)
{
    if (pixelData)
        *pixelData = nullptr;
    if (!dataset)
        return eResultToolkitFailure;
    DcmElement* element = nullptr;
    // OFFalse keeps the search at the top level, so the pixel data of a nested item, such as an
    // icon image, is not picked up.
    if (dataset->findAndGetElement(DCM_PixelData, element, OFFalse).bad() || !element)
        return eResultToolkitFailure;
    if (pixelData)
        *pixelData = dynamic_cast<DcmPixelData*>(element);
    return eResultSuccess;
}

// The sequence handed back stays the property of pixelData. Any original transfer syntax other
// than the two JPEG 2000 ones gives eResultUnsupportedSyntax, which callers can tell from a
// toolkit failure.
int KpDICOMFile::getJpeg2000Sequence(DcmPixelData* pixelData, DcmPixelSequence** sequence)
{
    if (sequence)
        *sequence = nullptr;
    if (!pixelData)
        return eResultToolkitFailure;
    E_TransferSyntax xfer = EXS_Unknown;
    const DcmRepresentationParameter* parameter = nullptr;
    pixelData->getOriginalRepresentationKey(xfer, parameter);
    const int index = fromToolkitTransferSyntax(xfer);
    if (index != eTSJPEG2000LosslessOnly && index != eTSJPEG2000)
        return eResultUnsupportedSyntax;
    DcmPixelSequence* found = nullptr;
    if (pixelData->getEncapsulatedRepresentation(xfer, parameter, found).bad() || !found)
        return eResultToolkitFailure;
    if (sequence)
        *sequence = found;
    return eResultSuccess;
}

// The index counts fragments from 0, without the offset table. With 4 items there are 3 fragments:
// index 2 reads item 3, and index 3 is refused. The bytes returned belong to the item and must not
// be freed.
int KpDICOMFile::getFragment(DcmPixelSequence* sequence, unsigned long index, Uint8** data, Uint32* length)
{
    if (!sequence || !data || !length)
        return eResultToolkitFailure;
    // Item 0 is the basic offset table.
    if (sequence->card() <= index + 1)
        return eResultToolkitFailure;
    DcmPixelItem* item = nullptr;
    if (sequence->getItem(item, index + 1).bad() || !item)
        return eResultToolkitFailure;
    Uint8* bytes = nullptr;
    if (item->getUint8Array(bytes).bad())
        return eResultToolkitFailure;
    *data = bytes;
    *length = item->getLength();
    return eResultSuccess;
}

// On success the caller owns the image and must destroy it; on failure *image stays null.
int KpDICOMFile::decodeJpeg2000Stream(const Uint8* data, Uint32 length, opj_image** image)
{
    if (image)
        *image = nullptr;
    if (!data || length == 0 || !image)
        return eResultToolkitFailure;
    // The struct's pointers are not const because writeStream shares it; with an input stream
    // OpenJPEG reads through them.
    SMemoryStream memory{const_cast<Uint8*>(data), const_cast<Uint8*>(data), length};
    opj_stream_t* stream = opj_stream_create(kStreamBufferSize, OPJ_TRUE);
    if (!stream)
        return eResultToolkitFailure;
    opj_stream_set_read_function(stream, readStream);
    opj_stream_set_write_function(stream, writeStream);
    opj_stream_set_skip_function(stream, skipStream);
    opj_stream_set_seek_function(stream, seekStream);
    // No free function is given, so destroying the stream later, perhaps on another thread after
    // this function has returned, does not touch this local struct.
    opj_stream_set_user_data(stream, &memory, nullptr);
    // OpenJPEG works out how many bytes remain from this length, so it has to match the buffer.
    opj_stream_set_user_data_length(stream, length);

    // OPJ_CODEC_J2K expects a raw code stream, as DICOM fragments hold, not one wrapped in a JP2
    // file.
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_J2K);
    if (!codec) {
        opj_stream_destroy(stream);
        return eResultToolkitFailure;
    }
    opj_dparameters_t parameters {};
    opj_set_default_decoder_parameters(&parameters);
    opj_image_t* decoded = nullptr;
    bool ok = opj_setup_decoder(codec, &parameters);
    const int threads = decoderThreads();
    // Threads have to be set after the decoder's setup and before the header is read.
    if (ok && threads > 1 && opj_has_thread_support())
        opj_codec_set_threads(codec, threads);
    // The chain of && stops at the first failure, so the size is judged between reading the header
    // and opj_decode, before the samples are decoded.
    ok = ok && opj_read_header(stream, codec, &decoded) && decoded && withinDecoderWall(decoded);
    ok = ok && opj_decode(codec, stream, decoded);
    ok = ok && opj_end_decompress(codec, stream);
    releaseDecoder(codec, stream);
    if (!ok) {
        // The header may have been read before a later step failed, in which case the image
        // already exists and has to be freed.
        if (decoded)
            opj_image_destroy(decoded);
        return eResultToolkitFailure;
    }
    *image = decoded;
    return eResultSuccess;
}

int KpDICOMFile::storeSamples8(const std::vector<opj_image*>& frames, DcmPixelData* pixelData, int bits)
{
    return storeSamples<Uint8>(frames, pixelData, bits, &DcmPixelData::createUint8Array, EVR_OB);
}

int KpDICOMFile::storeSamples16(const std::vector<opj_image*>& frames, DcmPixelData* pixelData, int bits)
{
    return storeSamples<Uint16>(frames, pixelData, bits, &DcmPixelData::createUint16Array, EVR_OW);
}

int KpDICOMFile::decodeJpeg2000(DcmDataset* dataset)
{
    if (!dataset)
        return eResultToolkitFailure;
    const int size = KpDICOMBounds::checkDecodedSize(dataset);
    if (size != eResultSuccess)
        return size;
    DcmPixelData* pixelData = nullptr;
    if (findPixelDataElement(dataset, &pixelData) != eResultSuccess)
        return eResultToolkitFailure;
    DcmPixelSequence* sequence = nullptr;
    const int sequenceResult = getJpeg2000Sequence(pixelData, &sequence);
    if (sequenceResult != eResultSuccess)
        return sequenceResult;

    Sint32 frameCount = 1;
    // A missing or non-positive frame count is read as a single frame.
    if (dataset->findAndGetSint32(DCM_NumberOfFrames, frameCount).bad() || frameCount < 1)
        frameCount = 1;
    Uint16 samples = 1;
    if (dataset->findAndGetUint16(DCM_SamplesPerPixel, samples).bad() || samples == 0)
        samples = 1;
    // Counts the offset table too, so fewer than 2 items means there is no fragment at all.
    const Uint32 items = static_cast<Uint32>(sequence->card());
    if (items < 2)
        return eResultToolkitFailure;

    // Every frame is decoded; frames that cannot be located refuse the whole image.
    std::vector<std::pair<Uint32, Uint32>> ranges; // first item, end item
    if (frameCount == 1) {
        // A single frame takes all fragments, so no offsets are needed to find it.
        ranges.emplace_back(1, items);
    } else {
        std::vector<Uint32> starts;
        for (Sint32 f = 0; f < frameCount; ++f) {
            Uint32 start = 0;
            // Item 0 is the table, so a start below 1 is no fragment. Starts must also rise
            // strictly, or a frame would have an empty or reversed range.
            if (DcmCodec::determineStartFragment(static_cast<Uint32>(f), frameCount, sequence, start).bad()
                || start < 1 || start >= items || (!starts.empty() && start <= starts.back()))
                return eResultUnsupportedSyntax;
            starts.push_back(start);
        }
        // Each frame ends where the next begins, the last at the end of the sequence: starts 1, 3,
        // 4 with 6 items give 1-3, 3-4 and 4-6, the end not included.
        for (size_t f = 0; f < starts.size(); ++f)
            ranges.emplace_back(starts[f], f + 1 < starts.size() ? starts[f + 1] : items);
    }

    SFrames frames;
    // Reused from frame to frame; its bytes need to last just until that frame is decoded.
    std::vector<Uint8> joined;
    for (const auto& range : ranges) {
        Uint8* data = nullptr;
        Uint32 length = 0;
        if (range.second - range.first == 1) {
            // Ranges count items and getFragment counts fragments, hence the - 1. The data is used
            // in place, without a copy.
            if (getFragment(sequence, range.first - 1, &data, &length) != eResultSuccess)
                return eResultToolkitFailure;
        } else {
            // A frame split over several fragments is one code stream.
            joined.clear();
            for (Uint32 item = range.first; item < range.second; ++item) {
                Uint8* part = nullptr;
                Uint32 partLength = 0;
                if (getFragment(sequence, item - 1, &part, &partLength) != eResultSuccess)
                    return eResultToolkitFailure;
                joined.insert(joined.end(), part, part + partLength);
            }
            data = joined.data();
            length = static_cast<Uint32>(joined.size());
        }
        if (!componentsAreSamples(data, length, samples))
            return eResultUnsupportedSyntax;
        opj_image* image = nullptr;
        if (decodeJpeg2000Stream(data, length, &image) != eResultSuccess)
            return eResultToolkitFailure;
        // From here the list owns the image and frees it on every way out.
        frames.images.push_back(image);
    }

    const int layout = checkFrames(frames.images);
    if (layout != eResultSuccess)
        return layout;
    // Exactly 8 bits are stored as bytes and 9 to 16 as words, so a 12-bit image takes 2 bytes a
    // sample. Any other depth keeps the unsupported result.
    const OPJ_UINT32 precision = frames.images.front()->comps[0].prec;
    int result = eResultUnsupportedSyntax;
    if (precision == 8)
        result = storeSamples8(frames.images, pixelData, 8);
    else if (precision > 8 && precision <= 16)
        result = storeSamples16(frames.images, pixelData, 16);
    if (result == eResultSuccess && frames.images.front()->numcomps == 3) {
        // Samples are stored pixel by pixel, with the decoder's inverse colour transform applied.
        if (dataset->tagExists(DCM_PlanarConfiguration))
            dataset->putAndInsertUint16(DCM_PlanarConfiguration, 0);
        OFString photometric;
        dataset->findAndGetOFString(DCM_PhotometricInterpretation, photometric);
        // These two names describe the transform inside the code stream, which no longer holds for
        // decoded samples. Other values are left as they are.
        if (photometric == "YBR_RCT" || photometric == "YBR_ICT")
            dataset->putAndInsertString(DCM_PhotometricInterpretation, "RGB");
    }
    return result;
}

// Answers from the representations the pixel data already holds, without decoding; either JPEG
// 2000 syntax will do.
int KpDICOMFile::checkJpeg2000Target(DcmDataset* dataset)
{
    if (!dataset)
        return eResultToolkitFailure;
    DcmPixelData* pixelData = nullptr;
    if (findPixelDataElement(dataset, &pixelData) != eResultSuccess || !pixelData)
        return eResultUnsupportedSyntax;
    if (pixelData->hasRepresentation(EXS_JPEG2000LosslessOnly, nullptr)
        || pixelData->hasRepresentation(EXS_JPEG2000, nullptr))
        return eResultSuccess;
    return eResultUnsupportedSyntax;
}

KpDICOMJ2K::~KpDICOMJ2K() = default;
