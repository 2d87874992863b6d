#include "kpdicombounds.h"

#include "nsdicomwrapper.h"
#include "logsink.h"
#include "picturewalk.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcerror.h>
#include <dcmtk/dcmdata/dcfcache.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcistrmf.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dctag.h>
#include <dcmtk/dcmdata/dcvr.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <QFile>
#include <QString>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace NSDICOMWRAPPER;

namespace {

const char* const kLogComponent = "DICOMWrapper";
constexpr Uint64 kUndefined = ~Uint64(0);
constexpr Uint32 kUndefinedLength = 0xFFFFFFFFu;
constexpr Uint32 kItem = 0xFFFEE000u;
constexpr Uint32 kItemDelimiter = 0xFFFEE00Du;
constexpr Uint32 kSequenceDelimiter = 0xFFFEE0DDu;
constexpr Uint32 kPixelData = 0x7FE00010u;

void refuse(const QString& what, const QString& why)
{
    Logsink::GetInstance().Log(kLogComponent, Logsink::Warning, QStringLiteral("Refused %1: %2").arg(what, why));
}

// ---------------------------------------------------------------------------
// Byte sources of the scan: a file, a block in memory, or the inflated rest of
// either. Positions count bytes of the stream as the toolkit reads it.

class CSource
{
public:
    virtual ~CSource() = default;
    // Up to count bytes; fewer only at the end.
    virtual size_t read(Uint8* into, size_t count) = 0;
    virtual void skip(Uint64 count) = 0;
    // Back or forward to a position; false where the source cannot.
    virtual bool seek(Uint64 position) = 0;
    Uint64 position() const { return m_position; }

protected:
    Uint64 m_position = 0;
};

// An open file read by position through one block, for the scan and the
// toolkit's reader alike: the reader follows just behind the scan, so both
// mostly read the same block.
class CBlockFile
{
public:
    explicit CBlockFile(const char* fileName)
    {
        m_descriptor = ::open(fileName, O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (m_descriptor >= 0 && ::fstat(m_descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
            m_size = Uint64(status.st_size);
        } else if (m_descriptor >= 0) {
            // Only a regular file is read by position; anything else is left to the toolkit.
            ::close(m_descriptor);
            m_descriptor = -1;
        }
    }
    ~CBlockFile()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    CBlockFile(const CBlockFile&) = delete;
    CBlockFile& operator=(const CBlockFile&) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    Uint64 size() const { return m_size; }
    // Up to count bytes from the position; fewer only at the end or on an error.
    size_t read(Uint64 position, Uint8* into, size_t count)
    {
        size_t done = 0;
        while (done < count) {
            const Uint64 at = position + done;
            if (at < m_blockStart || at >= m_blockStart + m_blockLength) {
                if (count - done >= sizeof(m_block))
                    return done + readThrough(at, into + done, count - done);
                const ssize_t got = ::pread(m_descriptor, m_block, sizeof(m_block), off_t(at));
                if (got <= 0)
                    return done;
                m_blockStart = at;
                m_blockLength = size_t(got);
            }
            const size_t offset = size_t(at - m_blockStart);
            const size_t part = std::min(count - done, m_blockLength - offset);
            std::memcpy(into + done, m_block + offset, part);
            done += part;
        }
        return done;
    }

private:
    size_t readThrough(Uint64 position, Uint8* into, size_t count)
    {
        size_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(m_descriptor, into + done, count - done, off_t(position + done));
            if (got <= 0)
                break;
            done += size_t(got);
        }
        return done;
    }

    int m_descriptor = -1;
    Uint64 m_size = 0;
    Uint8 m_block[65536] {};
    Uint64 m_blockStart = 0;
    size_t m_blockLength = 0;
};

class CFileSource : public CSource
{
public:
    explicit CFileSource(CBlockFile& file) : m_file(file) {}
    size_t read(Uint8* into, size_t count) override
    {
        const size_t got = m_file.read(m_position, into, count);
        m_position += got;
        return got;
    }
    void skip(Uint64 count) override { m_position += count; }
    bool seek(Uint64 position) override
    {
        m_position = position;
        return true;
    }

private:
    CBlockFile& m_file;
};

class CMemorySource : public CSource
{
public:
    CMemorySource(const Uint8* bytes, size_t length) : m_bytes(bytes), m_length(length) {}
    size_t read(Uint8* into, size_t count) override
    {
        if (m_position >= m_length)
            return 0;
        const size_t got = size_t(std::min<Uint64>(count, m_length - m_position));
        std::memcpy(into, m_bytes + m_position, got);
        m_position += got;
        return got;
    }
    void skip(Uint64 count) override { m_position += count; }
    bool seek(Uint64 position) override
    {
        m_position = position;
        return true;
    }

private:
    const Uint8* m_bytes;
    size_t m_length;
};

// The deflated data set: raw deflate after the meta header, as the toolkit
// reads it. Forward only; a failed inflation ends the stream.
class CInflateSource : public CSource
{
public:
    explicit CInflateSource(CSource& base) : m_base(base)
    {
        m_ready = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
    }
    ~CInflateSource() override
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    size_t read(Uint8* into, size_t count) override
    {
        size_t done = 0;
        while (m_ready && !m_ended && done < count) {
            if (m_stream.avail_in == 0) {
                m_stream.next_in = m_input;
                m_stream.avail_in = uInt(m_base.read(m_input, sizeof(m_input)));
                if (m_stream.avail_in == 0) {
                    m_ended = true;
                    break;
                }
            }
            m_stream.next_out = into + done;
            m_stream.avail_out = uInt(std::min<size_t>(count - done, 1u << 20));
            const uInt before = m_stream.avail_out;
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            done += before - m_stream.avail_out;
            if (status != Z_OK && status != Z_BUF_ERROR)
                m_ended = true;
        }
        m_position += done;
        return done;
    }
    void skip(Uint64 count) override
    {
        Uint8 scratch[16384];
        while (count > 0) {
            const size_t got = read(scratch, size_t(std::min<Uint64>(count, sizeof(scratch))));
            if (got == 0) {
                // Past the end: reads give nothing from here on.
                m_position += count;
                return;
            }
            count -= got;
        }
    }
    bool seek(Uint64 position) override
    {
        if (position < m_position)
            return false;
        skip(position - m_position);
        return true;
    }

private:
    CSource& m_base;
    z_stream m_stream {};
    Uint8 m_input[16384] = {};
    bool m_ready = false;
    bool m_ended = false;
};

// ---------------------------------------------------------------------------
// The scan.

struct SEncoding
{
    bool explicitVR = true;
    bool bigEndian = false;
};

const SEncoding kImplicitLittle{false, false};

Uint16 get16(const Uint8* at, bool bigEndian)
{
    return bigEndian ? Uint16(at[0] << 8 | at[1]) : Uint16(at[1] << 8 | at[0]);
}

Uint32 get32(const Uint8* at, bool bigEndian)
{
    return bigEndian ? Uint32(get16(at, true)) << 16 | get16(at + 2, true)
                     : Uint32(get16(at + 2, false)) << 16 | get16(at, false);
}

Uint32 tagAt(const Uint8* at, bool bigEndian)
{
    return Uint32(get16(at, bigEndian)) << 16 | get16(at + 2, bigEndian);
}

bool isUpper(Uint8 c) { return c >= 'A' && c <= 'Z'; }

// A sequence (holding items) or an item, the data set at the bottom (holding elements).
struct SFrame
{
    bool items = false;
    Uint64 end = kUndefined;
    SEncoding encoding;
    bool pixel = false;       // items are fragments, never read inside
    bool speculative = false; // an implicit VR value taken for a sequence on sight
};

// Going: a step of the scan done, more to follow.
enum class EScan { Passed, TooDeep, TooMany, TooLarge, Unreadable, Going };

bool refused(EScan result)
{
    return result == EScan::TooDeep || result == EScan::TooMany || result == EScan::TooLarge
           || result == EScan::Unreadable;
}

// A deflated data set reaches the toolkit as a stream it cannot seek in, so it
// loads every value whole: each value other than the pixel data is bounded,
// the pixel data by what the image attributes read before them declare, and
// the whole inflated data set by a small multiple of that.
constexpr Uint64 kMaxInflatedValue = Uint64(64) << 20;
constexpr Uint64 kInflatedSlack = Uint64(64) << 20;
constexpr Uint64 kInflatedPixelTimes = 2;
constexpr int eCounts = KpDICOMBounds::eCounts;

class CNestingScan
{
public:
    explicit CNestingScan(CSource& source) : m_source(&source) {}

    EScan run()
    {
        const EScan begun = begin();
        return begun == EScan::Going ? finish() : begun;
    }
    // The scan a step at a time: begin() reads the meta header, each step()
    // follows one element or item header. Going until the scan ends.
    EScan begin()
    {
        SEncoding encoding;
        bool deflated = false;
        if (!readMetaHeader(&encoding, &deflated))
            return EScan::Passed;
        if (deflated)
            inflate();
        start(encoding);
        return EScan::Going;
    }
    EScan step()
    {
        while (m_frames.size() > 1 && m_frames.back().end != kUndefined
               && m_source->position() >= m_frames.back().end)
            pop();
        if (overran() && !recover())
            return EScan::Unreadable;
        const SFrame frame = m_frames.back();
        Uint8 head[8];
        if (m_source->read(head, 8) != 8)
            return EScan::Passed; // the end, or a cut file: nothing nests further
        const Uint32 tag = tagAt(head, frame.encoding.bigEndian);
        bool fits = true;
        bool deeper = true;
        if (frame.items)
            fits = readItemHeader(frame, tag, get32(head + 4, frame.encoding.bigEndian), &deeper);
        else
            fits = readElement(frame, tag, head, &deeper);
        if (!deeper)
            return EScan::TooDeep;
        if (!m_tooLarge.isEmpty())
            return EScan::TooLarge;
        if (!fits && !recover())
            return EScan::Unreadable;
        if (m_inflated && m_source->position() > inflatedAllowance()) {
            m_tooLarge = QStringLiteral("its deflated data set inflates past %1 bytes, more than its image needs")
                             .arg(inflatedAllowance());
            return EScan::TooLarge;
        }
        for (int kind = 0; kind < eCounts; ++kind) {
            if (m_counts[kind] > KpDICOMBounds::maxCount(KpDICOMBounds::ECount(kind))) {
                m_overCount = kind;
                return EScan::TooMany;
            }
        }
        return EScan::Going;
    }
    // The kind whose count went past its bound (after TooMany).
    int overCount() const { return m_overCount; }
    // Why an inflated value or data set is too large (after TooLarge).
    const QString& tooLarge() const { return m_tooLarge; }
    EScan finish()
    {
        EScan result = EScan::Going;
        while (result == EScan::Going)
            result = step();
        return result;
    }

    // Whether positions count bytes of the file itself (not of an inflated stream).
    bool inFileBytes() const { return !m_inflated; }
    // A data set without preamble or meta header, in a known encoding (a
    // message received over the network).
    EScan runDataset(const SEncoding& encoding, bool deflated)
    {
        if (deflated)
            inflate();
        return walk(encoding);
    }
    // The same, its encoding guessed from the first element.
    EScan runDataset() { return walk(guessEncoding()); }
    Uint64 position() const { return m_source->position(); }

private:
    // Preamble and meta header (group 0002, explicit little endian, or implicit
    // in old files) as the toolkit's automatic mode reads them; gives the data
    // set's encoding, guessed from its first element where no header names it.
    bool readMetaHeader(SEncoding* encoding, bool* deflated)
    {
        Uint8 head[132];
        const size_t got = m_source->read(head, sizeof(head));
        Uint64 start = 0;
        if (got == sizeof(head) && std::memcmp(head + 128, "DICM", 4) == 0)
            start = 132;
        else if (got >= 4 && std::memcmp(head, "DICM", 4) == 0)
            start = 4;
        m_source->seek(start);
        std::string syntax;
        for (;;) {
            Uint8 element[8];
            const Uint64 at = m_source->position();
            if (m_source->read(element, 8) != 8)
                return false;
            if (get16(element, false) != 0x0002) {
                m_source->seek(at);
                break;
            }
            Uint32 length = 0;
            if (isUpper(element[4]) && isUpper(element[5])) {
                const char name[3] = {char(element[4]), char(element[5]), 0};
                length = get16(element + 6, false);
                if (DcmVR(name).usesExtendedLengthEncoding()) {
                    Uint8 extended[4];
                    if (m_source->read(extended, 4) != 4)
                        return false;
                    length = get32(extended, false);
                }
            } else {
                length = get32(element + 4, false);
            }
            if (length == kUndefinedLength)
                return false;
            if (get16(element + 2, false) == 0x0010 && length <= 256) {
                std::vector<char> value(length);
                if (m_source->read(reinterpret_cast<Uint8*>(value.data()), length) != length)
                    return false;
                syntax.assign(value.begin(), value.end());
                while (!syntax.empty() && (syntax.back() == '\0' || syntax.back() == ' '))
                    syntax.pop_back();
            } else {
                m_source->skip(length);
            }
        }
        if (syntax == "1.2.840.10008.1.2") {
            *encoding = kImplicitLittle;
        } else if (syntax == "1.2.840.10008.1.2.2") {
            *encoding = SEncoding{true, true};
        } else if (syntax == "1.2.840.10008.1.2.1.99") {
            *deflated = true;
        } else if (syntax.empty()) {
            *encoding = guessEncoding();
        }
        return true;
    }

    SEncoding guessEncoding()
    {
        Uint8 head[6];
        const Uint64 at = m_source->position();
        const size_t got = m_source->read(head, sizeof(head));
        m_source->seek(at);
        SEncoding encoding;
        if (got < sizeof(head))
            return encoding;
        const char name[3] = {char(head[4]), char(head[5]), 0};
        encoding.explicitVR = isUpper(head[4]) && isUpper(head[5]) && DcmVR(name).isStandard();
        const DcmTag little(DcmTagKey(get16(head, false), get16(head + 2, false)));
        const DcmTag big(DcmTagKey(get16(head, true), get16(head + 2, true)));
        encoding.bigEndian = little.error().bad() && big.error().good();
        return encoding;
    }

    int depth() const { return m_depth; }

    bool push(const SFrame& frame)
    {
        m_frames.push_back(frame);
        if (frame.items)
            ++m_depth;
        return m_depth <= KpDICOMBounds::kMaxSequenceDepth;
    }

    void pop()
    {
        if (m_frames.back().items)
            --m_depth;
        m_frames.pop_back();
    }

    // A misfit inside a speculative sequence ends it: the scan goes on after
    // its value, as the toolkit reads that value as plain bytes. Elsewhere the
    // structure cannot be followed.
    bool recover()
    {
        for (size_t i = m_frames.size(); i-- > 1;) {
            if (!m_frames[i].speculative)
                continue;
            const Uint64 end = m_frames[i].end;
            while (m_frames.size() > i)
                pop();
            return m_source->seek(end);
        }
        return false;
    }

    // Whether a speculative sequence's value was read past its end.
    bool overran() const
    {
        const Uint64 at = m_source->position();
        for (size_t i = 1; i < m_frames.size(); ++i) {
            if (m_frames[i].speculative && at > m_frames[i].end)
                return true;
        }
        return false;
    }

    void inflate()
    {
        m_inflated.reset(new CInflateSource(*m_source));
        m_source = m_inflated.get();
    }

    EScan walk(const SEncoding& encoding)
    {
        start(encoding);
        return finish();
    }

    void start(const SEncoding& encoding)
    {
        SFrame top;
        top.encoding = encoding;
        m_frames.assign(1, top);
    }

    bool readItemHeader(const SFrame& frame, Uint32 tag, Uint32 length, bool* deeper)
    {
        if (tag == kSequenceDelimiter) {
            pop();
            return true;
        }
        if (tag != kItem)
            return false;
        if (frame.pixel) {
            if (length == kUndefinedLength)
                return false;
            ++m_counts[KpDICOMBounds::eFragments];
            m_source->skip(length);
            return true;
        }
        ++m_counts[KpDICOMBounds::eItems];
        SFrame item;
        item.end = length == kUndefinedLength ? kUndefined : m_source->position() + length;
        item.encoding = frame.encoding;
        *deeper = push(item);
        return true;
    }

    bool readElement(const SFrame& frame, Uint32 tag, const Uint8* head, bool* deeper)
    {
        if (tag == kItemDelimiter) {
            if (m_frames.size() > 1)
                pop();
            return true;
        }
        if (tag == kItem || (tag == kSequenceDelimiter && m_frames.size() > 1))
            return false;
        ++m_counts[KpDICOMBounds::eElements];
        const bool big = frame.encoding.bigEndian;
        Uint32 length = 0;
        bool sequence = false;
        bool unknown = false;
        if (frame.encoding.explicitVR) {
            const char name[3] = {char(head[4]), char(head[5]), 0};
            const DcmVR vr(name);
            length = get16(head + 6, big);
            if (vr.usesExtendedLengthEncoding()) {
                Uint8 extended[4];
                if (m_source->read(extended, 4) != 4)
                    return true;
                length = get32(extended, big);
            }
            sequence = std::strcmp(name, "SQ") == 0;
            unknown = std::strcmp(name, "UN") == 0;
        } else {
            length = get32(head + 4, big);
            sequence = DcmTag(DcmTagKey(Uint16(tag >> 16), Uint16(tag))).getEVR() == EVR_SQ;
        }
        SFrame inner;
        inner.items = true;
        inner.encoding = frame.encoding;
        if (length == kUndefinedLength) {
            // Every element of undefined length is read as a sequence, an unknown
            // one's items in implicit VR little endian.
            inner.pixel = tag == kPixelData && !sequence;
            if (unknown)
                inner.encoding = kImplicitLittle;
            *deeper = push(inner);
            return true;
        }
        const Uint64 end = m_source->position() + length;
        if (m_inflated && !boundInflatedValue(tag, length, end))
            return true;
        if (m_inflated && m_frames.size() == 1 && readImageAttribute(tag, length, big))
            return true;
        if (sequence) {
            inner.end = end;
            *deeper = push(inner);
            return true;
        }
        if (!frame.encoding.explicitVR && length >= 8) {
            // In implicit VR a private dictionary may know the element as a
            // sequence: a value that starts like one is followed as one.
            Uint8 first[8];
            if (m_source->read(first, 8) != 8)
                return true;
            if (tagAt(first, big) == kItem) {
                inner.end = end;
                inner.speculative = true;
                if (!push(inner)) {
                    *deeper = false;
                    return true;
                }
                return readItemHeader(inner, kItem, get32(first + 4, big), deeper);
            }
        }
        return m_source->seek(end);
    }

    // What the image attributes read so far declare for the pixel data.
    Uint64 pixelBytes() const
    {
        const Uint64 bytes = Uint64(m_rows) * m_columns * std::max<Uint32>(m_samples, 1)
                             * ((std::max<Uint32>(m_bitsAllocated, 1) + 7) / 8);
        const Uint64 frames = std::max<Uint64>(m_frameCount, 1);
        return bytes > (Uint64(1) << 40) / frames ? Uint64(1) << 40 : bytes * frames;
    }
    Uint64 inflatedAllowance() const { return kInflatedSlack + kInflatedPixelTimes * pixelBytes(); }

    // False, with the reason kept, for a value the toolkit would load whole
    // past its bound: the pixel data past what the attributes declare, any
    // other value past kMaxInflatedValue, or one that ends past the data
    // set's allowance.
    bool boundInflatedValue(Uint32 tag, Uint32 length, Uint64 end)
    {
        const bool pixel = tag == kPixelData && m_frames.size() == 1;
        const Uint64 most = pixel ? pixelBytes() + 2 : kMaxInflatedValue;
        if (Uint64(length) > most) {
            m_tooLarge = pixel ? QStringLiteral("its deflated pixel data hold %1 bytes, more than the %2 its image "
                                                "attributes declare")
                                     .arg(length).arg(pixelBytes())
                               : QStringLiteral("its deflated data set holds a value of %1 bytes (element %2), more "
                                                "than the %3 a value may hold")
                                     .arg(length)
                                     .arg(QStringLiteral("%1,%2").arg(tag >> 16, 4, 16, QLatin1Char('0')).arg(tag & 0xFFFF, 4, 16, QLatin1Char('0')))
                                     .arg(kMaxInflatedValue);
            return false;
        }
        if (end > inflatedAllowance()) {
            m_tooLarge = QStringLiteral("its deflated data set inflates past %1 bytes, more than its image needs")
                             .arg(inflatedAllowance());
            return false;
        }
        return true;
    }

    // Rows, columns, samples, bits allocated and frames of the data set, read
    // on the way (explicit little endian, as the deflated syntax is). True
    // when the value was read.
    bool readImageAttribute(Uint32 tag, Uint32 length, bool big)
    {
        Uint32* target = tag == 0x00280010u ? &m_rows
                         : tag == 0x00280011u ? &m_columns
                         : tag == 0x00280002u ? &m_samples
                         : tag == 0x00280100u ? &m_bitsAllocated
                         : tag == 0x00280008u ? &m_frameCount
                                              : nullptr;
        if (!target || length > 16)
            return false;
        Uint8 value[16] = {};
        if (m_source->read(value, length) != length)
            return true;
        if (tag == 0x00280008u) {
            const std::string text(reinterpret_cast<const char*>(value), length);
            *target = Uint32(std::max(0L, std::strtol(text.c_str(), nullptr, 10)));
        } else if (length >= 2) {
            *target = get16(value, big);
        }
        return true;
    }

    CSource* m_source;
    std::unique_ptr<CInflateSource> m_inflated;
    Uint32 m_rows = 0;
    Uint32 m_columns = 0;
    Uint32 m_samples = 1;
    Uint32 m_bitsAllocated = 8;
    Uint32 m_frameCount = 1;
    QString m_tooLarge;
    std::vector<SFrame> m_frames;
    int m_depth = 0;
    Uint64 m_counts[eCounts] = {};
    int m_overCount = -1;
};

QString describe(EScan result, Uint64 position, int overCount = -1, const QString& tooLarge = QString())
{
    if (result == EScan::TooLarge)
        return tooLarge;
    if (result == EScan::TooDeep)
        return QStringLiteral("sequences are nested deeper than %1 levels").arg(KpDICOMBounds::kMaxSequenceDepth);
    if (result == EScan::TooMany) {
        static const char* const kinds[eCounts] = {"items", "elements", "pixel data fragments"};
        const auto kind = KpDICOMBounds::ECount(overCount);
        return QStringLiteral("it holds more than %1 %2").arg(KpDICOMBounds::maxCount(kind)).arg(QLatin1String(kinds[kind]));
    }
    return QStringLiteral("the element structure cannot be followed at byte %1").arg(position);
}

// ---------------------------------------------------------------------------
// The toolkit's reader behind the scan: each byte it reads has been scanned
// first, so a file nested too deep stops it within the bound.

class CScannedProducer : public DcmProducer
{
public:
    // `result`: Going while the scan has more to read.
    CScannedProducer(CBlockFile& file, CNestingScan& scan, const CSource& scanned, EScan result)
        : m_file(file), m_scan(scan), m_scanned(scanned), m_result(result)
    {
    }
    OFBool good() const override { return m_status.good(); }
    OFCondition status() const override { return m_status; }
    OFBool eos() override { return m_status.bad() || m_position >= m_file.size(); }
    offile_off_t avail() override
    {
        return m_status.bad() ? 0 : offile_off_t(m_file.size() - std::min(m_position, m_file.size()));
    }
    offile_off_t read(void* buf, offile_off_t buflen) override
    {
        if (m_status.bad() || buflen <= 0)
            return 0;
        const Uint64 count = std::min<Uint64>(Uint64(buflen), Uint64(avail()));
        if (!scanTo(m_position + count)) {
            m_status = EC_InvalidStream;
            return 0;
        }
        const size_t got = m_file.read(m_position, static_cast<Uint8*>(buf), size_t(count));
        m_position += got;
        return offile_off_t(got);
    }
    offile_off_t skip(offile_off_t skiplen) override
    {
        if (m_status.bad() || skiplen <= 0)
            return 0;
        const Uint64 count = std::min<Uint64>(Uint64(skiplen), Uint64(avail()));
        m_position += count;
        return offile_off_t(count);
    }
    void putback(offile_off_t num) override
    {
        if (num < 0 || Uint64(num) > m_position)
            m_status = EC_PutbackFailed;
        else
            m_position -= Uint64(num);
    }
    // The scan to its end; what it found.
    EScan finish()
    {
        scanTo(kUndefined);
        return m_result;
    }

private:
    // False once the scan refused the file.
    bool scanTo(Uint64 end)
    {
        while (m_result == EScan::Going && m_scanned.position() < end)
            m_result = m_scan.step();
        return !refused(m_result);
    }

    CBlockFile& m_file;
    CNestingScan& m_scan;
    const CSource& m_scanned;
    EScan m_result;
    Uint64 m_position = 0;
    OFCondition m_status = EC_Normal;
};

class CScannedStream : public DcmInputStream
{
public:
    CScannedStream(const char* fileName, CBlockFile& file, CNestingScan& scan, const CSource& scanned, EScan result)
        : DcmInputStream(&m_producer), m_producer(file, scan, scanned, result), m_fileName(fileName)
    {
    }
    // Values left on disk are read later from the file, as the toolkit's own file stream does.
    DcmInputStreamFactory* newFactory() const override
    {
        return currentProducer() == &m_producer ? new DcmInputFileStreamFactory(m_fileName, tell()) : nullptr;
    }
    CScannedProducer& producer() { return m_producer; }

private:
    CScannedProducer m_producer;
    OFFilename m_fileName;
};

// ---------------------------------------------------------------------------
// Decoded sizes.

Uint64 bytesPerSample(Uint32 bits) { return bits <= 8 ? 1 : (bits + 7) / 8; }

// Multiplies within the bound; anything past it stays past it.
Uint64 times(Uint64 a, Uint64 b)
{
    if (a == 0 || b == 0)
        return 0;
    return a > kUndefined / b ? kUndefined : a * b;
}

Uint64 plus(Uint64 a, Uint64 b) { return a > kUndefined - b ? kUndefined : a + b; }

// The pixels of one frame and what they decode to.
struct SGeometry
{
    Uint64 pixels = 0;       // of the full-size grid
    Uint64 frameSamples = 0; // every component of one frame
    Uint64 bytes = 1;        // per decoded sample
    Uint64 frames = 1;

    Uint64 sampleBytes() const { return times(times(frameSamples, bytes), frames); }
};

// How the pixel data reach the toolkit image.
enum class EDecoder { Native, Jpeg, JpegLs, Rle, Jpeg2000, Other };

EDecoder decoderOf(E_TransferSyntax xfer)
{
    switch (xfer) {
    case EXS_LittleEndianImplicit:
    case EXS_LittleEndianExplicit:
    case EXS_BigEndianExplicit:
    case EXS_BigEndianImplicit:
    case EXS_Unknown:
        return EDecoder::Native;
    case EXS_RLELossless:
        return EDecoder::Rle;
    case EXS_JPEGLSLossless:
    case EXS_JPEGLSLossy:
        return EDecoder::JpegLs;
    case EXS_JPEG2000LosslessOnly:
    case EXS_JPEG2000:
        return EDecoder::Jpeg2000;
    default:
        break;
    }
    if (xfer >= EXS_JPEGProcess1 && xfer <= EXS_JPEGProcess14SV1)
        return EDecoder::Jpeg;
    return EDecoder::Other;
}

// What the way from the file to the screen holds at once, in bytes: the
// decoder's working memory, the decoded samples of every frame it decodes,
// the toolkit image's input copy and its intermediate samples of the frames
// taken, one frame's bitmap, and the program's own copies of the picture.
//  - JPEG: libjpeg keeps a progressive frame's coefficients, 2 bytes a sample.
//  - JPEG 2000: OpenJPEG holds 4 bytes a sample of every frame until all are
//    decoded, and a tile's 4 bytes a sample of one frame on the way.
//  - JPEG-LS and RLE decode straight into the samples.
// The intermediate samples are as wide as the stored ones, 4 bytes where a
// rescale of grey samples may widen their range. The bitmap takes up to 4
// bytes a pixel. What the program holds of the picture beside it on the view
// path (the picture over the bitmap, the view's 32-bit copy, the texture and
// its upload) is measured: decoded and shown in a view, 2048 x 2048 images
// held 30.1 (8-bit grey), 29.6 (16-bit grey), 30.2 (colour) and 29.5 (16-bit
// grey, 4 frames) bytes a pixel of one frame, of which the decoding's own
// part is counted above (test_viewdeck_widget, viewPathMemory).
constexpr Uint64 kJpegWorkBytes = 2;
constexpr Uint64 kJpeg2000ImageBytes = 4;
constexpr Uint64 kJpeg2000TileBytes = 4;
constexpr Uint64 kBitmapBytes = 4;
constexpr Uint64 kProgramBytes = 26;

Uint64 pathBytes(const SGeometry& decoded, EDecoder decoder, Uint64 takenFrames, Uint64 intermediateBytes)
{
    Uint64 work = 0;
    if (decoder == EDecoder::Jpeg)
        work = times(decoded.frameSamples, kJpegWorkBytes);
    else if (decoder == EDecoder::Jpeg2000)
        work = plus(times(times(decoded.frameSamples, decoded.frames), kJpeg2000ImageBytes),
                    times(decoded.frameSamples, kJpeg2000TileBytes));
    const Uint64 samples = decoded.sampleBytes();
    const Uint64 taken = times(decoded.frameSamples, takenFrames);
    const Uint64 toolkit = plus(times(taken, decoded.bytes), times(taken, intermediateBytes));
    const Uint64 picture = times(decoded.pixels, kBitmapBytes + kProgramBytes);
    return plus(plus(work, samples), plus(toolkit, picture));
}

// A frame's code stream: the fragment that begins it and the fragments after
// it up to the next that begins a stream, read as one run of bytes through a
// block, so that a walk of many short segments reads each fragment once (a
// long fragment stays in the file until it is read).
class CFrameStream
{
public:
    // `cache` keeps the file open from one read of a value left in it to the next.
    CFrameStream(const std::vector<DcmPixelItem*>& fragments, unsigned long first, unsigned long end,
                 DcmFileCache* cache)
        : m_cache(cache)
    {
        Uint64 at = 0;
        for (unsigned long i = first; i < end && i < fragments.size(); ++i) {
            m_fragments.push_back(SFragment{fragments[i], at, fragments[i]->getLength()});
            at += fragments[i]->getLength();
        }
        m_length = at;
    }
    Uint64 length() const { return m_length; }
    // Up to count bytes from offset; fewer only at the end or on a failed read.
    size_t read(Uint64 offset, Uint8* into, size_t count)
    {
        size_t done = 0;
        while (done < count) {
            const Uint64 at = offset + done;
            if (at < m_blockStart || at >= m_blockStart + m_block.size()) {
                if (!fill(at))
                    return done;
            }
            const size_t from = size_t(at - m_blockStart);
            const size_t part = std::min(count - done, m_block.size() - from);
            std::memcpy(into + done, m_block.data() + from, part);
            done += part;
        }
        return done;
    }

private:
    struct SFragment
    {
        DcmPixelItem* item = nullptr;
        Uint64 start = 0;
        Uint32 length = 0;
    };

    // The block from `at` to at most the end of its fragment.
    bool fill(Uint64 at)
    {
        m_block.clear();
        if (at >= m_length)
            return false;
        auto fragment = std::upper_bound(m_fragments.begin(), m_fragments.end(), at,
                                         [](Uint64 offset, const SFragment& f) { return offset < f.start; });
        --fragment;
        const Uint32 inside = Uint32(at - fragment->start);
        const Uint32 count = std::min<Uint32>(fragment->length - inside, kBlock);
        m_block.resize(count);
        if (fragment->item->getPartialValue(m_block.data(), inside, count, m_cache).bad()) {
            m_block.clear();
            return false;
        }
        m_blockStart = at;
        return true;
    }

    static constexpr Uint32 kBlock = 65536;
    DcmFileCache* m_cache;
    std::vector<SFragment> m_fragments;
    Uint64 m_length = 0;
    std::vector<Uint8> m_block;
    Uint64 m_blockStart = 0;
};

// A frame's code stream as the picture walker reads it.
class CFrameBytes : public kalvora::CPictureBytes
{
public:
    explicit CFrameBytes(CFrameStream& stream) : m_stream(stream) {}
    qint64 read(quint64 offset, uchar* into, qint64 count) override
    {
        return qint64(m_stream.read(offset, into, size_t(count)));
    }

private:
    CFrameStream& m_stream;
};

// The geometry the code stream's frame header declares, as the picture walker
// finds it: JPEG and JPEG-LS up to the first SOFn (every marker with its
// length or without one, COM and APPn segments bounded), JPEG 2000 from SIZ
// through the main header. False, with the reason, when the walker cannot
// follow the stream to its frame header.
bool codeStreamGeometry(CFrameStream& stream, bool jpeg, SGeometry* geometry, QString* why)
{
    CFrameBytes bytes(stream);
    kalvora::SCodeStreamFrame frame;
    const bool walked = jpeg ? kalvora::walkJpegFrameHeader(bytes, stream.length(), &frame, why)
                             : kalvora::walkJpeg2000MainHeader(bytes, stream.length(), &frame, why);
    if (!walked)
        return false;
    geometry->pixels = times(frame.width, frame.height);
    geometry->frameSamples = 0;
    geometry->bytes = 1;
    for (const kalvora::SCodeStreamFrame::SComponent& component : qAsConst(frame.components)) {
        geometry->bytes = std::max(geometry->bytes, bytesPerSample(Uint32(component.bits)));
        const Uint64 dx = Uint64(component.dx);
        const Uint64 dy = Uint64(component.dy);
        geometry->frameSamples = plus(geometry->frameSamples, times((frame.width + dx - 1) / dx, (frame.height + dy - 1) / dy));
    }
    return true;
}

// The start marker a fragment begins with: 0xD8 (JPEG, JPEG-LS), 0x4F (JPEG
// 2000), 0 for none.
Uint8 streamStart(DcmPixelItem* fragment, DcmFileCache* cache)
{
    Uint8 start[2] = {};
    if (!fragment || fragment->getLength() < 2 || fragment->getPartialValue(start, 0, 2, cache).bad() || start[0] != 0xFF)
        return 0;
    return start[1] == 0xD8 || start[1] == 0x4F ? start[1] : 0;
}

// What the code streams of the fragments declare: a frame's stream begins a
// fragment with its start marker and may run on into the fragments after it.
// The largest frame, times the streams found. `readable` is false when a
// stream's geometry cannot be found, or no fragment holding data begins one.
SGeometry declaredStreams(DcmPixelSequence* sequence, bool* readable, QString* why)
{
    SGeometry largest;
    largest.frames = 0;
    *readable = true;
    // Walked from fragment to fragment: the toolkit finds an item by its index
    // from the first, which would make many fragments quadratic.
    std::vector<DcmPixelItem*> fragments;
    for (DcmObject* item = sequence->nextInContainer(nullptr); item; item = sequence->nextInContainer(item))
        fragments.push_back(static_cast<DcmPixelItem*>(item));
    const unsigned long count = fragments.size();
    std::vector<unsigned long> starts;
    std::vector<Uint8> markers;
    bool data = false;
    DcmFileCache cache;
    for (unsigned long i = 1; i < count; ++i) {
        DcmPixelItem* fragment = fragments[i];
        data = data || fragment->getLength() > 0;
        if (const Uint8 marker = streamStart(fragment, &cache)) {
            starts.push_back(i);
            markers.push_back(marker);
        }
    }
    if (data && starts.empty())
        *readable = false;
    for (size_t s = 0; s < starts.size() && *readable; ++s) {
        CFrameStream stream(fragments, starts[s], s + 1 < starts.size() ? starts[s + 1] : count, &cache);
        SGeometry frame;
        if (!codeStreamGeometry(stream, markers[s] == 0xD8, &frame, why)) {
            *readable = false;
            break;
        }
        ++largest.frames;
        if (times(frame.frameSamples, frame.bytes) > times(largest.frameSamples, largest.bytes)) {
            largest.pixels = frame.pixels;
            largest.frameSamples = frame.frameSamples;
            largest.bytes = frame.bytes;
        }
    }
    return largest;
}

// What the way to the screen holds for the data set's image; `what` tells
// whether the attributes or the code streams claim most.
Uint64 decodedPathBytes(DcmItem* dataset, unsigned long firstFrame, unsigned long frameCount, QString* what,
                        bool* readable = nullptr)
{
    if (!dataset)
        return 0;
    Uint16 rows = 0;
    Uint16 columns = 0;
    Uint16 samples = 1;
    Uint16 bits = 8;
    Sint32 frames = 1;
    dataset->findAndGetUint16(DCM_Rows, rows);
    dataset->findAndGetUint16(DCM_Columns, columns);
    if (dataset->findAndGetUint16(DCM_SamplesPerPixel, samples).bad() || samples == 0)
        samples = 1;
    dataset->findAndGetUint16(DCM_BitsAllocated, bits);
    if (dataset->findAndGetSint32(DCM_NumberOfFrames, frames).bad() || frames < 1)
        frames = 1;
    Float64 slope = 1.0;
    Float64 intercept = 0.0;
    dataset->findAndGetFloat64(DCM_RescaleSlope, slope);
    dataset->findAndGetFloat64(DCM_RescaleIntercept, intercept);
    const bool rescaled = slope != 1.0 || intercept != 0.0 || dataset->tagExists(DCM_ModalityLUTSequence);

    DcmElement* element = nullptr;
    DcmPixelData* pixelData = nullptr;
    if (dataset->findAndGetElement(DCM_PixelData, element, OFFalse).good())
        pixelData = dynamic_cast<DcmPixelData*>(element);
    DcmPixelSequence* sequence = nullptr;
    E_TransferSyntax xfer = EXS_Unknown;
    if (pixelData) {
        const DcmRepresentationParameter* parameter = nullptr;
        pixelData->getOriginalRepresentationKey(xfer, parameter);
        if (DcmXfer(xfer).isEncapsulated())
            pixelData->getEncapsulatedRepresentation(xfer, parameter, sequence);
    }
    const EDecoder decoder = sequence ? decoderOf(xfer) : EDecoder::Native;

    // Native data are read frame by frame: only the frames asked count.
    // Encapsulated data count every frame, as their decoders decode them at once.
    const Uint64 all = Uint64(frames);
    const Uint64 rest = firstFrame < all ? all - firstFrame : 1;
    const Uint64 taken = frameCount == 0 ? rest : std::min<Uint64>(frameCount, rest);

    SGeometry declared;
    declared.pixels = times(rows, columns);
    declared.frameSamples = times(declared.pixels, samples);
    declared.bytes = bytesPerSample(std::max<Uint16>(bits, 1));
    declared.frames = sequence ? all : taken;
    const Uint64 intermediate = samples == 1 && rescaled ? std::max<Uint64>(declared.bytes, 4) : declared.bytes;
    const Uint64 byAttributes = pathBytes(declared, decoder, taken, intermediate);
    Uint64 byStreams = 0;
    SGeometry streams;
    if (sequence && (decoder == EDecoder::Jpeg || decoder == EDecoder::JpegLs || decoder == EDecoder::Jpeg2000)) {
        bool found = true;
        QString why;
        streams = declaredStreams(sequence, &found, &why);
        if (!found) {
            // What cannot be read is not taken for small.
            if (what)
                *what = why.isEmpty() ? QStringLiteral("the geometry of its compressed frames cannot be found")
                                      : QStringLiteral("%1; the geometry of its compressed frames cannot be found").arg(why);
            if (readable)
                *readable = false;
            return kUndefined;
        }
        if (streams.frames > 0)
            byStreams = pathBytes(streams, decoder, std::min(taken, streams.frames),
                                  std::max(intermediate, streams.bytes));
    }
    if (what) {
        if (byStreams > byAttributes)
            *what = QStringLiteral("its compressed frames declare %1 bytes").arg(streams.sampleBytes());
        else
            *what = QStringLiteral("%1 x %2 pixels, %3 samples of %4 bits, %5 frames")
                        .arg(columns).arg(rows).arg(samples).arg(bits).arg(declared.frames);
    }
    return std::max(byAttributes, byStreams);
}

} // namespace

int KpDICOMBounds::checkNesting(const char* fileName)
{
    if (!fileName)
        return eResultSuccess;
    const auto file = std::make_unique<CBlockFile>(fileName);
    if (!file->isOpen())
        return eResultSuccess;
    CFileSource source(*file);
    CNestingScan scan(source);
    const EScan result = scan.run();
    if (result == EScan::Passed)
        return eResultSuccess;
    refuse(QFile::decodeName(fileName), describe(result, scan.position(), scan.overCount(), scan.tooLarge()));
    return eResultToolkitFailure;
}

int KpDICOMBounds::loadFile(DcmFileFormat* fileFormat, const char* fileName, Uint32 maxReadLength,
                            OFCondition* status)
{
    *status = EC_Normal;
    const auto file = std::make_unique<CBlockFile>(fileName);
    if (!file->isOpen()) {
        // The toolkit tells why it cannot be read.
        *status = fileFormat->loadFile(OFFilename(fileName), EXS_Unknown, EGL_noChange, maxReadLength, ERM_autoDetect);
        return status->good() ? eResultSuccess : eResultToolkitFailure;
    }
    CFileSource source(*file);
    CNestingScan scan(source);
    EScan result = scan.begin();
    // A deflated data set is scanned in inflated bytes: all of it before the reader starts.
    if (result == EScan::Going && !scan.inFileBytes())
        result = scan.finish();
    if (!refused(result)) {
        CScannedStream stream(fileName, *file, scan, source, result);
        fileFormat->clear();
        fileFormat->setReadMode(ERM_autoDetect);
        fileFormat->transferInit();
        *status = fileFormat->read(stream, EXS_Unknown, EGL_noChange, maxReadLength);
        fileFormat->transferEnd();
        result = stream.producer().finish();
    }
    if (refused(result)) {
        *status = EC_Normal;
        fileFormat->clear();
        refuse(QFile::decodeName(fileName), describe(result, scan.position(), scan.overCount(), scan.tooLarge()));
        return eResultToolkitFailure;
    }
    return status->good() ? eResultSuccess : eResultToolkitFailure;
}

int KpDICOMBounds::checkNesting(const Uint8* bytes, size_t length)
{
    if (!bytes)
        return eResultSuccess;
    CMemorySource source(bytes, length);
    CNestingScan scan(source);
    const EScan result = scan.run();
    if (result == EScan::Passed)
        return eResultSuccess;
    refuse(QStringLiteral("the DICOM buffer"), describe(result, scan.position(), scan.overCount(), scan.tooLarge()));
    return eResultToolkitFailure;
}

int KpDICOMBounds::checkReceivedNesting(const Uint8* bytes, size_t length, E_TransferSyntax xfer, std::string* why)
{
    if (!bytes)
        return eResultSuccess;
    CMemorySource source(bytes, length);
    CNestingScan scan(source);
    EScan result = EScan::Passed;
    if (xfer == EXS_Unknown) {
        result = scan.runDataset();
    } else {
        const DcmXfer syntax(xfer);
        result = scan.runDataset(SEncoding{syntax.isExplicitVR() != OFFalse, syntax.isBigEndian() != OFFalse},
                                 syntax.getStreamCompression() == ESC_zlib);
    }
    if (result == EScan::Passed)
        return eResultSuccess;
    const QString reason = describe(result, scan.position(), scan.overCount(), scan.tooLarge());
    refuse(QStringLiteral("a data set from the peer"), reason);
    if (why)
        *why = reason.toStdString();
    return eResultToolkitFailure;
}

unsigned long long KpDICOMBounds::decodedPathBytes(DcmItem* dataset, unsigned long firstFrame,
                                                   unsigned long frameCount)
{
    return ::decodedPathBytes(dataset, firstFrame, frameCount, nullptr);
}

int KpDICOMBounds::checkDecodedSize(DcmItem* dataset, unsigned long firstFrame, unsigned long frameCount,
                                    const char* fileName)
{
    if (!dataset)
        return eResultSuccess;
    QString what;
    bool readable = true;
    const Uint64 path = ::decodedPathBytes(dataset, firstFrame, frameCount, &what, &readable);
    if (readable && path <= kMaxDecodedBytes)
        return eResultSuccess;
    if (!readable) {
        refuse(fileName && *fileName ? QStringLiteral("to decode %1").arg(QFile::decodeName(fileName))
                                     : QStringLiteral("to decode the image"),
               what);
        return eResultMemoryExhausted;
    }
    refuse(fileName && *fileName ? QStringLiteral("to decode %1").arg(QFile::decodeName(fileName))
                                 : QStringLiteral("to decode the image"),
           QStringLiteral("%1 (%2 bytes with the decoders' memory and the program's copies) exceed the %3 bytes "
                          "an image may take")
               .arg(what, QString::number(path), QString::number(kMaxDecodedBytes)));
    return eResultMemoryExhausted;
}
