/*
 * Reads picture streams by their structure, without decoding a pixel, for their format, size,
 * sample width and the ranges a decoder can do without. walkPicture sniffs the format from the
 * first bytes, then that format's walker moves a CCursor forward and fills the SPictureWalk,
 * stopping at the first refusal. JPEG and PNG are followed to their end marker and BMP is checked
 * for all its rows, while GIF, TIFF and WebP are read only until the size is known. A size can
 * stand beside a refusal, so the refusal is what tells whether a walk succeeded. Two more entry
 * points read the headers of JPEG and JPEG 2000 code streams into an SCodeStreamFrame.
 */
#include "picturewalk.h"

#include <QFile>
#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace kalvora {

namespace {

// The stream read forward through one block.
class CCursor
{
public:
    // The cursor keeps a reference, so the byte source must outlive it. Nothing is read until the
    // first byte is asked for, as the block starts empty.
    CCursor(CPictureBytes& bytes, quint64 length) : m_bytes(bytes), m_length(length) {}

    quint64 position() const { return m_position; }
    quint64 length() const { return m_length; }
    bool atEnd() const { return m_position >= m_length; }
    // The next byte, -1 at the end.
    int next()
    {
        // The block covers m_blockStart up to m_blockStart + m_blockLength. A skip moves only
        // m_position, so each reader tests first whether the position still lies inside and
        // refills when it does not.
        if (m_position >= m_blockStart + quint64(m_blockLength) || m_position < m_blockStart) {
            if (!fill())
                return -1;
        }
        return m_block[m_position++ - m_blockStart];
    }
    // Whether count bytes were there to read into `into`.
    bool read(uchar* into, qint64 count)
    {
        // On a failed read the cursor has already moved past the bytes that were there; the
        // walkers give up then and do not try again.
        for (qint64 i = 0; i < count; ++i) {
            const int b = next();
            if (b < 0)
                return false;
            into[i] = uchar(b);
        }
        return true;
    }
    bool skip(quint64 count)
    {
        // Compared with what is left rather than by adding, so that a huge count cannot wrap
        // around. At position 90 of 100, skipping 10 lands on the end and succeeds, while 11 fails
        // and leaves the position as it was. Skipped bytes are not read unless they share a block
        // with bytes that are.
        if (count > m_length - std::min(m_position, m_length))
            return false;
        m_position += count;
        return true;
    }
    // To the next 0xFF byte, true when one was found (the cursor on it).
    bool findFF()
    {
        // Searches block by block with memchr, since a JPEG's scan data are long and a call of
        // next() for each byte would be slow. The caller still has to consume the 0xFF itself.
        for (;;) {
            if (m_position >= m_blockStart + quint64(m_blockLength) || m_position < m_blockStart) {
                if (!fill())
                    return false;
            }
            const qint64 from = qint64(m_position - m_blockStart);
            const void* hit = std::memchr(m_block + from, 0xFF, size_t(m_blockLength - from));
            if (hit) {
                m_position = m_blockStart + quint64(static_cast<const uchar*>(hit) - m_block);
                return true;
            }
            m_position = m_blockStart + quint64(m_blockLength);
        }
    }
    // A check sum over the next count bytes, read.
    bool crc(quint64 count, uLong* sum)
    {
        // Feeds the sum in pieces of at most one block, so a chunk of any length needs no buffer
        // of its own. `sum` carries the value in and out, which lets walkPng start it with the
        // chunk's type.
        while (count > 0) {
            if (m_position >= m_blockStart + quint64(m_blockLength) || m_position < m_blockStart) {
                if (!fill())
                    return false;
            }
            const qint64 from = qint64(m_position - m_blockStart);
            const quint64 part = std::min<quint64>(count, quint64(m_blockLength - from));
            *sum = crc32(*sum, m_block + from, uInt(part));
            m_position += part;
            count -= part;
        }
        return true;
    }

private:
    bool fill()
    {
        if (m_position >= m_length)
            return false;
        // Never asks for bytes past m_length, even where the source holds more. A short read is
        // accepted: the block is then smaller, and the next refill goes on where it ended.
        const qint64 want = qint64(std::min<quint64>(sizeof(m_block), m_length - m_position));
        const qint64 got = m_bytes.read(m_position, m_block, want);
        if (got <= 0)
            return false;
        m_blockStart = m_position;
        m_blockLength = got;
        return true;
    }

    CPictureBytes& m_bytes;
    quint64 m_length = 0;
    quint64 m_position = 0;
    uchar m_block[65536] {};
    quint64 m_blockStart = 0;
    qint64 m_blockLength = 0;
};

class CArrayBytes : public CPictureBytes
{
public:
    // Holds a reference and copies nothing, so the byte array has to live as long as this object.
    explicit CArrayBytes(const QByteArray& bytes) : m_bytes(bytes) {}
    qint64 read(quint64 offset, uchar* into, qint64 count) override
    {
        if (offset >= quint64(m_bytes.size()))
            return 0;
        const qint64 got = std::min<qint64>(count, m_bytes.size() - qint64(offset));
        std::memcpy(into, m_bytes.constData() + offset, size_t(got));
        return got;
    }

private:
    const QByteArray& m_bytes;
};

class CDeviceBytes : public CPictureBytes
{
public:
    CDeviceBytes(QIODevice* device, qint64 start) : m_device(device), m_start(start) {}
    qint64 read(quint64 offset, uchar* into, qint64 count) override
    {
        // Seeks before each read, so it does not matter where the device stood. Offsets count from
        // m_start, which lets a picture begin in the middle of a device. The device is not owned,
        // and its position is left changed; walkPicture puts it back.
        if (!m_device->seek(m_start + qint64(offset)))
            return 0;
        return m_device->read(reinterpret_cast<char*>(into), count);
    }

private:
    QIODevice* m_device;
    qint64 m_start;
};

// Bytes are put together one by one, so neither the machine's byte order nor alignment matters.
// The bytes 0x01 0x02 give 0x0102 = 258 read big-endian and 0x0201 = 513 read little-endian.
quint32 big16(const uchar* at) { return quint32(at[0]) << 8 | at[1]; }
quint32 big32(const uchar* at) { return big16(at) << 16 | big16(at + 2); }
quint32 little16(const uchar* at) { return quint32(at[1]) << 8 | at[0]; }
quint32 little32(const uchar* at) { return little16(at + 2) << 16 | little16(at); }

bool isFrameHeader(int code)
{
    // 0xC4, 0xC8 and 0xCC lie among the frame headers but are the Huffman tables, a reserved
    // marker and the arithmetic coding conditions. 0xF7 is the frame header of JPEG-LS.
    return (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) || code == 0xF7;
}

// The temporary marker and the restart markers stand alone. Reading a length after one would take
// scan data for a segment size.
bool withoutLength(int code) { return code == 0x01 || (code >= 0xD0 && code <= 0xD7); }

// Markers with a length: tables, restart interval, number of lines, APPn,
// JPGn, JPEG-LS parameters, COM, SOS, frame headers.
bool withLength(int code)
{
    return (code >= 0xC0 && code <= 0xCF) || (code >= 0xDA && code <= 0xDF) || (code >= 0xE0 && code <= 0xFE)
           || code == 0xDB;
}

// The JPEG walk. With `toFrame`, it stops at the frame header; else it goes
// on to the end-of-image marker.
class CJpegWalk
{
public:
    // A walk keeps its counters in members, so an object serves one run() only.
    CJpegWalk(CCursor& cursor, bool toFrame) : m_cursor(cursor), m_toFrame(toFrame) {}

    QString run(SCodeStreamFrame* frame, QVector<QPair<quint64, quint64>>* dropped)
    {
        // On success the result is an empty string, otherwise the refusal. `frame` is filled as
        // soon as the frame header is read and stays filled when a later part is refused, so a cut
        // JPEG can still tell its size. `dropped` may be null.
        uchar soi[2];
        if (!m_cursor.read(soi, 2) || soi[0] != 0xFF || soi[1] != 0xD8)
            return QStringLiteral("it does not begin with a JPEG start-of-image marker");
        bool sawFrame = false;
        bool sawScan = false;
        for (;;) {
            // The next marker: bytes before it are passed over and fill
            // bytes skipped, a stuffed 0xFF 0x00 is data, as the decoder does.
            int code = 0;
            quint64 markerAt = 0;
            // This loop also passes over a scan's coded data: after the SOS segment is skipped,
            // the search runs through the data to the next 0xFF that is followed by neither a fill
            // byte nor zero.
            for (;;) {
                if (!m_cursor.findFF())
                    return sawFrame ? cut() : noFrame();
                markerAt = m_cursor.position();
                m_cursor.next();
                while ((code = m_cursor.next()) == 0xFF) {
                }
                if (code < 0)
                    return sawFrame ? cut() : noFrame();
                if (code != 0x00)
                    break;
            }
            // An end marker counts only after a scan has begun; a stream with a frame header and
            // no scan is refused as cut.
            if (code == 0xD9) {
                if (!sawScan)
                    return sawFrame ? cut() : noFrame();
                return QString();
            }
            if (code == 0xD8)
                return QStringLiteral("its JPEG stream holds a second start-of-image marker");
            if (withoutLength(code))
                continue;
            if (!withLength(code))
                return QStringLiteral("its JPEG stream holds the unknown marker 0x%1").arg(code, 2, 16, QLatin1Char('0'));
            uchar size[2];
            if (!m_cursor.read(size, 2))
                return sawFrame ? cut() : noFrame();
            const quint32 length = big16(size);
            if (length < 2)
                return QStringLiteral("its JPEG segment 0x%1 has the length %2").arg(code, 2, 16, QLatin1Char('0')).arg(length);
            if (isFrameHeader(code)) {
                if (sawFrame)
                    return QStringLiteral("its JPEG stream holds a second frame header");
                const QString read = readFrame(length, frame);
                if (!read.isEmpty())
                    return read;
                sawFrame = true;
                if (m_toFrame)
                    return QString();
                // readFrame has consumed the whole segment by its length check, so the skip at the
                // end of the loop must not run for it.
                continue;
            }
            if (code == 0xDA) {
                if (!sawFrame)
                    return noFrame();
                // The scans are bounded because each one of a progressive JPEG can make the
                // decoder go over the whole picture again, whatever the stream's size.
                sawScan = true;
                if (++m_scans > kMaxJpegScans)
                    return QStringLiteral("its JPEG stream holds more than %1 scans").arg(kMaxJpegScans);
            } else if (code == 0xFE || (code >= 0xE0 && code <= 0xEF)) {
                const bool comment = code == 0xFE;
                // The count goes up before the comparison, so exactly the maximum is still
                // accepted. Comments and application segments have counters of their own but share
                // m_textBytes.
                if (++(comment ? m_comments : m_applications) > (comment ? kMaxJpegComments : kMaxJpegAppSegments))
                    return QStringLiteral("its JPEG stream holds more than %1 %2 segments")
                        .arg(comment ? kMaxJpegComments : kMaxJpegAppSegments)
                        .arg(comment ? QStringLiteral("comment") : QStringLiteral("application"));
                m_textBytes += length;
                if (m_textBytes > kMaxJpegTextBytes)
                    return QStringLiteral("its JPEG comment and application segments hold more than %1 bytes")
                        .arg(kMaxJpegTextBytes);
                // The range runs from the marker's first 0xFF, fill bytes included, to the
                // segment's end. With the marker at 20 and a length of 12, the cursor stands at 24
                // after the size, and 24 + 12 - 2 - 20 gives 14 bytes: two of marker and twelve of
                // segment.
                if (comment && dropped)
                    dropped->append(qMakePair(markerAt, m_cursor.position() + length - 2 - markerAt));
            }
            if (!m_cursor.skip(length - 2))
                return sawFrame ? cut() : noFrame();
        }
    }

private:
    static QString cut() { return QStringLiteral("its JPEG data end before the picture does"); }
    static QString noFrame() { return QStringLiteral("its JPEG stream ends before its frame header"); }

    QString readFrame(quint32 length, SCodeStreamFrame* frame)
    {
        uchar head[6];
        if (length < 8 || !m_cursor.read(head, 6))
            return noFrame();
        const int components = head[5];
        // The length counts its own 2 bytes, 6 of fixed fields and 3 for each component, so three
        // components make 17. Any other length is refused, which is what lets the loop below end
        // exactly at the segment's end.
        if (components == 0 || length != 8u + 3u * quint32(components))
            return QStringLiteral("its JPEG frame header has %1 components in %2 bytes").arg(components).arg(length);
        frame->height = big16(head + 1);
        frame->width = big16(head + 3);
        if (frame->width == 0 || frame->height == 0)
            return QStringLiteral("its JPEG frame header claims %1 x %2 pixels").arg(frame->width).arg(frame->height);
        frame->components.clear();
        for (int c = 0; c < components; ++c) {
            // The component's entry is read to move the cursor on; its sampling factors are not
            // kept. The precision stands once in the header and is given to each component.
            uchar entry[3];
            if (!m_cursor.read(entry, 3))
                return noFrame();
            SCodeStreamFrame::SComponent component;
            component.bits = head[0];
            frame->components.append(component);
        }
        return QString();
    }

    CCursor& m_cursor;
    bool m_toFrame = false;
    int m_comments = 0;
    int m_applications = 0;
    int m_scans = 0;
    qint64 m_textBytes = 0;
};

QSize frameSize(const SCodeStreamFrame& frame)
{
    // Sides beyond int are held at INT_MAX instead of wrapping into a small or negative number
    // that a size check would let through.
    if (frame.width > quint64(INT_MAX) || frame.height > quint64(INT_MAX))
        return QSize(INT_MAX, INT_MAX);
    return QSize(int(frame.width), int(frame.height));
}

QString pngCut() { return QStringLiteral("its PNG data end before the picture does"); }

void walkPng(CCursor& cursor, SPictureWalk* walk)
{
    cursor.skip(8);
    int chunks = 0;
    int others = 0;
    for (;;) {
        // Kept for the dropped range, which has to begin at the chunk's length field and not at
        // its data.
        const quint64 chunkAt = cursor.position();
        uchar head[8];
        if (!cursor.read(head, 8)) {
            walk->refusal = pngCut();
            return;
        }
        const quint32 length = big32(head);
        const QString type = QString::fromLatin1(reinterpret_cast<const char*>(head + 4), 4);
        if (length > 0x7FFFFFFFu) {
            walk->refusal = QStringLiteral("its PNG chunk %1 claims %2 bytes").arg(type).arg(length);
            return;
        }
        // IDAT chunks count towards the total alone, all others towards both limits, since a large
        // picture may be split into many IDAT chunks but needs few of the rest.
        ++chunks;
        if (type != QLatin1String("IDAT"))
            ++others;
        if (chunks > kMaxPngChunks || others > kMaxPngOtherChunks) {
            walk->refusal = QStringLiteral("it holds more than %1 PNG chunks")
                                .arg(chunks > kMaxPngChunks ? kMaxPngChunks : kMaxPngOtherChunks);
            return;
        }
        // The check sum covers the type and the data.
        uLong sum = crc32(crc32(0L, Z_NULL, 0), head + 4, 4);
        // The first chunk has to be an IHDR of 13 bytes. It is read into a buffer because its
        // fields are needed, so its check sum is taken from there; later chunks go through
        // cursor.crc.
        if (chunks == 1) {
            uchar header[13];
            if (type != QLatin1String("IHDR") || length != 13 || !cursor.read(header, 13)) {
                walk->refusal = QStringLiteral("its PNG header cannot be read");
                return;
            }
            sum = crc32(sum, header, 13);
            const quint32 width = big32(header);
            const quint32 height = big32(header + 4);
            if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
                walk->refusal = QStringLiteral("its PNG header claims %1 x %2 pixels").arg(width).arg(height);
                return;
            }
            walk->size = QSize(int(width), int(height));
            walk->wide = header[8] == 16;
        } else if (!cursor.crc(length, &sum)) {
            walk->refusal = pngCut();
            return;
        }
        uchar trailer[4];
        if (!cursor.read(trailer, 4)) {
            walk->refusal = pngCut();
            return;
        }
        if (big32(trailer) != quint32(sum)) {
            walk->refusal = QStringLiteral("its PNG chunk %1 fails its check sum").arg(type);
            return;
        }
        // Tested after the check sum, so a damaged end chunk does not pass. Whatever follows IEND
        // is not read, and a stream that never reaches it ends as cut at the next chunk header.
        if (type == QLatin1String("IEND"))
            return;
        // Text carries no pixels, and a compressed one inflates to megabytes
        // the decoder would keep: the whole chunk is left out.
        if (type == QLatin1String("tEXt") || type == QLatin1String("zTXt") || type == QLatin1String("iTXt"))
            walk->dropped.append(qMakePair(chunkAt, cursor.position() - chunkAt));
    }
}

// The size a GIF's first frame is decoded to: its logical screen, or the
// frame with its offset where that reaches further.
void walkGif(CCursor& cursor, SPictureWalk* walk)
{
    uchar head[13];
    if (!cursor.read(head, 13)) {
        walk->refusal = QStringLiteral("its GIF header cannot be read");
        return;
    }
    // The screen's sides stand after the 6-byte signature. Bit 7 of the flags announces a global
    // colour table, whose low three bits n give 2 << n entries of 3 bytes: n = 7 means 256
    // entries, 768 bytes to pass over.
    const QSize screen(int(little16(head + 6)), int(little16(head + 8)));
    if (head[10] & 0x80)
        cursor.skip(3u * (2u << (head[10] & 0x07)));
    for (;;) {
        const int block = cursor.next();
        if (block == 0x2C) {
            uchar frame[9];
            if (!cursor.read(frame, 9))
                break;
            // On a 100 x 80 screen, a 60 x 90 frame at (50, 0) reaches 110 x 90, and that is the
            // size taken. Two 16-bit values add up well within an int.
            const QSize reach(int(little16(frame) + little16(frame + 4)), int(little16(frame + 2) + little16(frame + 6)));
            walk->size = screen.expandedTo(reach);
            if (walk->size.isEmpty()) {
                walk->refusal = QStringLiteral("its GIF header claims %1 x %2 pixels")
                                    .arg(walk->size.width()).arg(walk->size.height());
                walk->size = QSize();
            }
            return;
        }
        // Before the first frame only extensions are accepted; the trailer, any other block or the
        // end of the data leads to the refusal below. The second read passes over the extension's
        // label.
        if (block != 0x21 || cursor.next() < 0)
            break;
        // An extension: sub-blocks up to an empty one.
        int count = 0;
        while ((count = cursor.next()) > 0) {
            if (!cursor.skip(quint64(count)))
                break;
        }
        if (count < 0)
            break;
    }
    walk->refusal = QStringLiteral("its GIF data end before its first frame");
}

QString bmpCut() { return QStringLiteral("its BMP data end before the picture does"); }

// Run-length coded rows, read to the end-of-bitmap code: whole when they
// reach the last row.
bool rleReachesItsRows(CCursor& cursor, bool four, quint64 height)
{
    // y counts finished rows. x is not held against the width: it tells only whether the current
    // row has been begun.
    quint64 x = 0;
    quint64 y = 0;
    for (;;) {
        const int count = cursor.next();
        const int value = cursor.next();
        // Without an end-of-bitmap code the rows must all have been closed by end-of-line codes,
        // as y alone is compared here.
        if (count < 0 || value < 0)
            return y >= height;
        if (count > 0) {
            x += quint64(count);
            continue;
        }
        if (value == 0) { // end of line
            ++y;
            x = 0;
        } else if (value == 1) { // end of bitmap
            // A last row with pixels counts although no end-of-line code closed it: for 3 rows, y
            // = 2 with x > 0 is whole, y = 2 with x = 0 is not.
            return y + (x > 0 ? 1 : 0) >= height;
        } else if (value == 2) { // a move
            const int dx = cursor.next();
            const int dy = cursor.next();
            if (dx < 0 || dy < 0)
                return false;
            x += quint64(dx);
            y += quint64(dy);
        } else { // pixels as they are, to an even count of bytes
            // Two 4-bit pixels share a byte, and the data are padded to an even count: 5 pixels
            // take 3 bytes, padded to 4, at 4 bits, and 5 bytes, padded to 6, at 8 bits.
            const quint64 bytes = four ? (quint64(value) + 1) / 2 : quint64(value);
            if (!cursor.skip(bytes + (bytes & 1)))
                return false;
            x += quint64(value);
        }
        if (y > height)
            return true;
    }
}

void walkBmp(CCursor& cursor, SPictureWalk* walk)
{
    uchar head[34] = {};
    // 26 bytes are the 14-byte file header and the 12-byte core header, the least a BMP has. The
    // other 8 are read only for the longer header, so a small file with a core header is not
    // refused for want of them.
    if (!cursor.read(head, 26)) {
        walk->refusal = QStringLiteral("its BMP header cannot be read");
        return;
    }
    const quint32 offset = little32(head + 10);
    const quint32 info = little32(head + 14);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (info == 12) { // the old core header
        width = little16(head + 18);
        height = little16(head + 20);
        bits = int(little16(head + 24));
    } else {
        if (info < 40 || !cursor.read(head + 26, 8)) {
            walk->refusal = QStringLiteral("its BMP header cannot be read");
            return;
        }
        width = qint32(little32(head + 18));
        height = qint32(little32(head + 22));
        bits = int(little16(head + 28));
        compression = little32(head + 30);
    }
    // A negative height means rows stored from the top down. The value is held in 64 bits, so abs
    // is defined even for -2147483648, whose 2147483648 rows are then refused as more than
    // INT_MAX.
    const quint64 rows = quint64(std::abs(height));
    if (width <= 0 || rows == 0 || width > INT_MAX || rows > quint64(INT_MAX)) {
        walk->refusal = QStringLiteral("its BMP header claims %1 x %2 pixels").arg(width).arg(height);
        return;
    }
    walk->size = QSize(int(width), int(rows));
    if (compression == 0 || compression == 3) {
        // Rows are padded to 4 bytes. At 24 bits, 5 pixels are 120 bits, and (120 + 31) / 32 * 4
        // gives 16 bytes; ten such rows at offset 54 need a stream of 214 bytes.
        const quint64 stride = ((quint64(width) * quint64(bits) + 31) / 32) * 4;
        if (cursor.length() < quint64(offset) + stride * rows)
            walk->refusal = bmpCut();
        return;
    }
    const bool rle8 = compression == 1 && bits == 8;
    const bool rle4 = compression == 2 && bits == 4;
    // Run-length coding is read only at the depth that belongs to it, and only for rows stored
    // from the bottom up.
    if ((!rle8 && !rle4) || height < 0) {
        walk->refusal = QStringLiteral("its BMP data are coded in a way the program does not read (%1)").arg(compression);
        return;
    }
    // Moves on to the pixel data. The cursor cannot go back, so an offset it has already passed
    // makes the skip 0 and the codes are read from where it stands.
    if (!cursor.skip(quint64(offset) - std::min<quint64>(offset, cursor.position()))
        || !rleReachesItsRows(cursor, rle4, rows))
        walk->refusal = bmpCut();
}

void walkTiff(CCursor& cursor, SPictureWalk* walk)
{
    uchar head[8];
    if (!cursor.read(head, 8)) {
        walk->refusal = QStringLiteral("its TIFF header cannot be read");
        return;
    }
    // The first letter sets the byte order, 'M' for big-endian and 'I' for little-endian, and each
    // later field goes through these two readers.
    const bool big = head[0] == 'M';
    const auto get16 = [big](const uchar* at) { return big ? big16(at) : little16(at); };
    const auto get32 = [big](const uchar* at) { return big ? big32(at) : little32(at); };
    if (get16(head + 2) != 42) {
        walk->refusal = QStringLiteral("it is a TIFF of a kind the program does not read");
        return;
    }
    const quint32 directory = get32(head + 4);
    uchar count[2];
    // The directory's offset counts from the start of the stream and the cursor stands at 8, hence
    // the subtraction; the test for less than 8 comes first so that it cannot wrap. Only this
    // first directory is read.
    if (directory < 8 || !cursor.skip(directory - 8) || !cursor.read(count, 2)) {
        walk->refusal = QStringLiteral("its TIFF directory cannot be read");
        return;
    }
    const quint32 entries = get16(count);
    if (entries == 0 || entries > quint32(kMaxTiffEntries)) {
        walk->refusal = QStringLiteral("its TIFF directory holds %1 entries").arg(entries);
        return;
    }
    quint64 width = 0;
    quint64 height = 0;
    for (quint32 i = 0; i < entries; ++i) {
        uchar entry[12];
        if (!cursor.read(entry, 12)) {
            walk->refusal = QStringLiteral("its TIFF directory cannot be read");
            return;
        }
        const quint32 tag = get16(entry);
        const quint32 type = get16(entry + 2);
        // A 16-bit value (type 3) lies in the first two bytes of the 4-byte field in either byte
        // order. Read as 32 bits, a big-endian 640 would come out as 640 << 16.
        const quint32 value = type == 3 ? get16(entry + 8) : get32(entry + 8);
        if (tag == 256)
            width = value;
        else if (tag == 257)
            height = value;
        else if (tag == 258) // bits per sample: read where they stand inline, else counted as 16
            walk->wide = type != 3 || get32(entry + 4) > 2 || value > 8;
    }
    if (width == 0 || height == 0 || width > quint64(INT_MAX) || height > quint64(INT_MAX)) {
        walk->refusal = QStringLiteral("its TIFF directory claims %1 x %2 pixels").arg(width).arg(height);
        return;
    }
    walk->size = QSize(int(width), int(height));
}

void walkWebp(CCursor& cursor, SPictureWalk* walk)
{
    uchar head[30];
    // The RIFF header takes 12 bytes and the first chunk's header 8, so its data begin at byte 20.
    // 30 bytes reach the end of the size fields in each of the three layouts.
    if (!cursor.read(head, 30)) {
        walk->refusal = QStringLiteral("its WebP header cannot be read");
        return;
    }
    const QByteArray chunk(reinterpret_cast<const char*>(head + 12), 4);
    quint64 width = 0;
    quint64 height = 0;
    if (chunk == "VP8X") {
        // The canvas sides are stored less one, in 24 bits: the bytes 0x7F 0x07 0x00 are 1919 and
        // mean 1920 pixels.
        width = 1 + (quint64(head[24]) | quint64(head[25]) << 8 | quint64(head[26]) << 16);
        height = 1 + (quint64(head[27]) | quint64(head[28]) << 8 | quint64(head[29]) << 16);
    } else if (chunk == "VP8 " && head[23] == 0x9D && head[24] == 0x01 && head[25] == 0x2A) {
        // The upper two bits of each field are a scaling hint and are masked off. This is the one
        // layout that can give a zero side, as the other two add 1.
        width = little16(head + 26) & 0x3FFF;
        height = little16(head + 28) & 0x3FFF;
    } else if (chunk == "VP8L" && head[20] == 0x2F) {
        // The two sides share a 32-bit word, 14 bits each and stored less one, so neither can
        // exceed 16384.
        const quint32 bits = little32(head + 21);
        width = 1 + (bits & 0x3FFF);
        height = 1 + ((bits >> 14) & 0x3FFF);
    } else {
        walk->refusal = QStringLiteral("its WebP header cannot be read");
        return;
    }
    if (width == 0 || height == 0) {
        walk->refusal = QStringLiteral("its WebP header claims %1 x %2 pixels").arg(width).arg(height);
        return;
    }
    walk->size = QSize(int(width), int(height));
}

} // namespace

QByteArray sniffPictureFormat(const QByteArray& head)
{
    // Compares by a given size and not up to a zero byte, because the TIFF signatures contain one.
    const auto starts = [&](const char* magic, int size) { return head.size() >= size && std::memcmp(head.constData(), magic, size_t(size)) == 0; };
    if (starts("\xFF\xD8\xFF", 3))
        return "jpeg";
    if (starts("\x89PNG\r\n\x1A\n", 8))
        return "png";
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return "gif";
    // Two letters are a weak signature, so a BMP must at least have room for its 14-byte file
    // header.
    if (starts("BM", 2) && head.size() >= 14)
        return "bmp";
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return "tiff";
    if (starts("RIFF", 4) && head.size() >= 12 && head.mid(8, 4) == "WEBP")
        return "webp";
    return QByteArray();
}

QByteArray pictureFormatOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // 32 bytes are more than any signature above needs. An empty answer means an unknown format as
    // well as a file that does not open.
    return sniffPictureFormat(file.read(32));
}

SPictureWalk walkPicture(CPictureBytes& bytes, quint64 length)
{
    SPictureWalk walk;
    uchar head[32] = {};
    // A source that fails may return a negative count, which is taken as no bytes and so as no
    // known format. The cursor made below starts at 0 again and does not depend on this read.
    const qint64 got = bytes.read(0, head, sizeof(head));
    walk.format = sniffPictureFormat(QByteArray(reinterpret_cast<const char*>(head), int(std::max<qint64>(got, 0))));
    if (walk.format.isEmpty()) {
        walk.refusal = QStringLiteral("it is no picture in a format the program reads");
        return walk;
    }
    CCursor cursor(bytes, length);
    if (walk.format == "jpeg") {
        SCodeStreamFrame frame;
        walk.refusal = CJpegWalk(cursor, false).run(&frame, &walk.dropped);
        // Components are filled in only after the frame's sides passed their check, so their
        // presence shows that the size can be used, whatever was refused later.
        if (!frame.components.isEmpty()) {
            walk.size = frameSize(frame);
            walk.wide = frame.components.first().bits > 8;
        }
    } else if (walk.format == "png") {
        walkPng(cursor, &walk);
    } else if (walk.format == "gif") {
        walkGif(cursor, &walk);
    } else if (walk.format == "bmp") {
        walkBmp(cursor, &walk);
    } else if (walk.format == "tiff") {
        walkTiff(cursor, &walk);
    } else {
        // WebP is what remains here. A format added to sniffPictureFormat needs a branch of its
        // own above, or its streams end up in this walker.
        walkWebp(cursor, &walk);
    }
    if (!walk.refusal.isEmpty() && !walk.size.isValid())
        walk.size = QSize();
    return walk;
}

SPictureWalk walkPicture(const QByteArray& bytes)
{
    CArrayBytes array(bytes);
    return walkPicture(array, quint64(bytes.size()));
}

SPictureWalk walkPicture(QIODevice* device)
{
    // The walk seeks, and a decoder has to read the same bytes after it, which a sequential device
    // such as a socket or pipe does not allow.
    if (!device || !device->isOpen() || device->isSequential()) {
        SPictureWalk walk;
        walk.refusal = QStringLiteral("it cannot be read from its start again");
        return walk;
    }
    const qint64 start = device->pos();
    // The walk sees the device's current position as offset 0, so the dropped ranges count from
    // there too and not from the device's beginning.
    CDeviceBytes bytes(device, start);
    const SPictureWalk walk = walkPicture(bytes, quint64(std::max<qint64>(device->size() - start, 0)));
    device->seek(start);
    return walk;
}

bool walkJpegFrameHeader(CPictureBytes& bytes, quint64 length, SCodeStreamFrame* frame, QString* why)
{
    CCursor cursor(bytes, length);
    const QString refusal = CJpegWalk(cursor, true).run(frame, nullptr);
    if (why)
        *why = refusal;
    // On success `why` has been set to an empty string. On failure `frame` may be partly filled
    // and must not be used.
    return refusal.isEmpty() && !frame->components.isEmpty();
}

bool walkJpeg2000MainHeader(CPictureBytes& bytes, quint64 length, SCodeStreamFrame* frame, QString* why)
{
    CCursor cursor(bytes, length);
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    // 42 bytes hold the start marker, the SIZ marker and that segment's fixed fields up to the
    // component count at 40; the 3-byte component entries follow directly.
    uchar siz[42];
    if (!cursor.read(siz, sizeof(siz)) || siz[0] != 0xFF || siz[1] != 0x4F || siz[2] != 0xFF || siz[3] != 0x51)
        return fail(QStringLiteral("its JPEG 2000 stream does not begin with SOC and SIZ"));
    const quint32 sizLength = big16(siz + 4);
    const quint32 components = big16(siz + 40);
    // SIZ has 38 fixed bytes, counting its length field, and 3 for each component: three
    // components make 47. The loop over the entries therefore ends where the next marker begins.
    if (components == 0 || components > 16384 || sizLength != 38 + 3 * components)
        return fail(QStringLiteral("its JPEG 2000 SIZ segment has %1 components in %2 bytes").arg(components).arg(sizLength));
    // Kept in 64 bits, so that the sums of tile size and offset below cannot wrap as 32-bit ones
    // would.
    const quint64 xsiz = big32(siz + 8);
    const quint64 ysiz = big32(siz + 12);
    const quint64 xo = big32(siz + 16);
    const quint64 yo = big32(siz + 20);
    if (xsiz <= xo || ysiz <= yo)
        return fail(QStringLiteral("its JPEG 2000 SIZ segment claims no pixels"));
    frame->width = xsiz - xo;
    frame->height = ysiz - yo;
    // The tile grid: tiles of XTsiz x YTsiz from (XTOsiz, YTOsiz), which the
    // first tile reaches past the image's offset.
    const quint64 xt = big32(siz + 24);
    const quint64 yt = big32(siz + 28);
    const quint64 xto = big32(siz + 32);
    const quint64 yto = big32(siz + 36);
    if (xt == 0 || yt == 0 || xto > xo || yto > yo || xto + xt <= xo || yto + yt <= yo)
        return fail(QStringLiteral("its JPEG 2000 SIZ segment has a tile grid that does not cover its image"));
    // Each factor rounds up, so a partly covered tile counts. For a 1000 x 600 image with 256 x
    // 256 tiles from (0, 0), (1000 + 255) / 256 = 4 and (600 + 255) / 256 = 3 give 12 tiles, or 36
    // tile components with three components.
    frame->tiles = ((xsiz - xto + xt - 1) / xt) * ((ysiz - yto + yt - 1) / yt);
    if (frame->tiles * components > kMaxJpeg2000TileComponents)
        return fail(QStringLiteral("its JPEG 2000 stream holds %1 tiles of %2 components, more than %3 tile components")
                        .arg(frame->tiles).arg(components).arg(kMaxJpeg2000TileComponents));
    frame->components.clear();
    for (quint32 c = 0; c < components; ++c) {
        uchar entry[3];
        if (!cursor.read(entry, 3))
            return fail(QStringLiteral("its JPEG 2000 stream ends before its first tile"));
        SCodeStreamFrame::SComponent component;
        // The low seven bits hold the depth less one and the top bit the sign, so 0x07 and 0x87
        // both mean 8 bits. A sampling step of 0 is taken as 1, so dx and dy are never zero.
        component.bits = (entry[0] & 0x7F) + 1;
        component.dx = std::max<int>(entry[1], 1);
        component.dy = std::max<int>(entry[2], 1);
        frame->components.append(component);
    }
    // The main header's segments, each with its length, up to the first tile-part.
    for (int segments = 0;; ++segments) {
        if (segments > kMaxJpeg2000Segments)
            return fail(QStringLiteral("its JPEG 2000 main header holds more than %1 segments").arg(kMaxJpeg2000Segments));
        uchar marker[4];
        if (!cursor.read(marker, 2))
            return fail(QStringLiteral("its JPEG 2000 stream ends before its first tile"));
        // Accepts 0xFF50 to 0xFF6F, and 0xFF90, which starts the first tile-part and ends the main
        // header. The two bytes after a marker are read before that test, so a stream that stops
        // right behind 0xFF90 is refused.
        if (marker[0] != 0xFF || marker[1] < 0x50 || (marker[1] > 0x6F && marker[1] != 0x90))
            return fail(QStringLiteral("its JPEG 2000 main header holds the marker 0x%1%2")
                            .arg(marker[0], 2, 16, QLatin1Char('0')).arg(marker[1], 2, 16, QLatin1Char('0')));
        if (!cursor.read(marker + 2, 2))
            return fail(QStringLiteral("its JPEG 2000 stream ends before its first tile"));
        if (marker[1] == 0x90)
            break;
        const quint32 segment = big16(marker + 2);
        if (segment < 2 || !cursor.skip(segment - 2))
            return fail(QStringLiteral("its JPEG 2000 stream ends before its first tile"));
    }
    if (why)
        why->clear();
    return true;
}

} // namespace kalvora
