#pragma once
// The walker every picture from outside is read by before any decoder or
// toolkit reader sees it: it follows the container's grammar from the first
// byte, and tells the format and the size the decoder fills.
//  - JPEG (and JPEG-LS): every marker, with a length or without one (SOI,
//    TEM, RST0-7), fill bytes, the segments before the frame header and, for
//    a whole file, the scans up to the end-of-image marker; COM and APPn
//    segments are bounded in count and in bytes, and the scans in count.
//  - PNG: every chunk to IEND, each with its check sum, their count bounded;
//    its text chunks (tEXt, zTXt, iTXt) are left out of what a decoder reads.
//  - GIF: the logical screen and the first frame's descriptor.
//  - BMP: its headers, and its rows: uncompressed ones by their size, RLE4
//    and RLE8 data read to their end.
//  - TIFF: the first directory; WebP: its first chunk's frame header.
//  - JPEG 2000 code streams: the main header from SIZ up to the first tile,
//    its tiles times components bounded.
// A stream the walker cannot follow to its frame header is refused.

#include <QByteArray>
#include <QPair>
#include <QSize>
#include <QString>
#include <QVector>

class QIODevice;

namespace kalvora {

// Segments of a JPEG stream that carry no pixels: COM segments are left out
// of what a decoder reads (Qt's reader keeps them in a list it walks to its
// end for each new one), APPn segments (Exif, ICC, Adobe) go on.
constexpr int kMaxJpegComments = 1 << 16;
constexpr int kMaxJpegAppSegments = 1024;
constexpr qint64 kMaxJpegTextBytes = qint64(16) << 20;
// Scans of a JPEG: a progressive photo has about a dozen (one a component and
// band); each is decoded over the whole coefficient buffer, so a stream that
// repeats one costs the decoder the picture's work again each time.
constexpr int kMaxJpegScans = 100;
// Chunks of a PNG: image data may come in many; others are few in any real file.
constexpr int kMaxPngChunks = 1 << 16;
constexpr int kMaxPngOtherChunks = 1024;
// Entries of a TIFF directory, marker segments of a JPEG 2000 main header.
constexpr int kMaxTiffEntries = 1024;
constexpr int kMaxJpeg2000Segments = 1 << 16;
// Tiles times components of a JPEG 2000 code stream: its decoder sets up
// every tile's components (some 10 KB each) while it reads the main header,
// before a size can be checked. A real image has one tile, or a few hundred
// of a large one.
constexpr quint64 kMaxJpeg2000TileComponents = 4096;

// Bytes of a stream by position.
class CPictureBytes
{
public:
    virtual ~CPictureBytes() = default;
    // Up to count bytes from offset; fewer only at the end or on a failed read.
    virtual qint64 read(quint64 offset, uchar* into, qint64 count) = 0;
};

struct SPictureWalk
{
    QByteArray format; // Qt's name of it; empty when it is no format the walker knows
    QSize size;        // the size the decoder fills, valid once walked
    bool wide = false; // samples of 16 bits: decoded at 8 bytes a pixel
    QString refusal;   // why it is not decoded; empty when it may be
    // Byte ranges (start, length) a decoder may be given without: JPEG
    // comments, PNG text chunks.
    QVector<QPair<quint64, quint64>> dropped;
};

// The format the first bytes show ("jpeg", "png", "gif", "bmp", "tiff",
// "webp"); empty for any other. Nothing past them is read.
QByteArray sniffPictureFormat(const QByteArray& head);
// The same for a file; empty when it cannot be read.
QByteArray pictureFormatOfFile(const QString& path);

// The whole stream walked: its header to the frame header, and as far as its
// grammar reaches (a JPEG's end marker, a PNG's IEND, a BMP's rows).
SPictureWalk walkPicture(CPictureBytes& bytes, quint64 length);
SPictureWalk walkPicture(const QByteArray& bytes);
// A device from its position, which it is left at; a sequential one is refused.
SPictureWalk walkPicture(QIODevice* device);

// The frame of a code stream, as its header declares it.
struct SCodeStreamFrame
{
    quint64 width = 0;
    quint64 height = 0;
    struct SComponent
    {
        int bits = 8;
        int dx = 1; // subsampling
        int dy = 1;
    };
    QVector<SComponent> components;
    quint64 tiles = 1; // a JPEG 2000 stream's tile grid
};

// A JPEG or JPEG-LS code stream from its SOI up to its frame header (SOFn),
// as a decoder reads it. False, with the reason, when it cannot be followed.
bool walkJpegFrameHeader(CPictureBytes& bytes, quint64 length, SCodeStreamFrame* frame, QString* why);
// A JPEG 2000 code stream: SOC, SIZ, and the main header's segments up to
// the first tile-part. False, with the reason, when it cannot be followed.
bool walkJpeg2000MainHeader(CPictureBytes& bytes, quint64 length, SCodeStreamFrame* frame, QString* why);

} // namespace kalvora
