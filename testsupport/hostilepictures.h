#pragma once
// Small hostile pictures made at test time: a JPEG behind a flood of comment
// segments, a JPEG whose marker without a length is followed by bytes that a
// careless walk reads as a length onto a false frame header, and a run-length
// coded BMP whose data end before its rows; a PNG of compressed text chunks
// that inflate to megabytes each, a progressive JPEG that repeats its last
// scan; and a slow one, a large progressive JPEG of noise.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <zlib.h>

namespace ktest {

// A 64 x 48 JPEG, baseline or progressive.
inline QByteArray smallJpeg(bool progressive = false)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    return writer.write(picture) ? bytes : QByteArray();
}

// A progressive JPEG of side x side noise the coder cannot shrink: at 4096
// its decode takes a good part of a second.
inline QByteArray noiseJpeg(int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = 0xff000000u | (seed >> 8);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(true);
    return writer.write(picture) ? bytes : QByteArray();
}

// The JPEG behind `count` empty comment segments (4 bytes each) after its SOI.
inline QByteArray jpegBehindComments(const QByteArray& jpeg, int count)
{
    return jpeg.left(2) + QByteArray("\xff\xfe\x00\x02", 4).repeated(count) + jpeg.mid(2);
}

// The JPEG with its frame header set to side x side, and after its SOI the
// marker `code` (RST0-7 0xD0-0xD7, TEM 0x01), then an APP5 segment: read as
// a length, its marker 0xFFE5 leads 65509 bytes on, into the segment's data,
// onto a false frame header of 64 x 48.
inline QByteArray jpegMarkerBeforeFalseFrame(QByteArray jpeg, uchar code, int side)
{
    int at = 2;
    while (at + 9 < jpeg.size()) {
        const uchar marker = uchar(jpeg.at(at + 1));
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            break;
        at += 2 + (uchar(jpeg.at(at + 2)) << 8 | uchar(jpeg.at(at + 3)));
    }
    for (int i = 0; i < 2; ++i) {
        jpeg[at + 5 + 2 * i] = char(side >> 8);
        jpeg[at + 6 + 2 * i] = char(side & 0xFF);
    }
    QByteArray payload(65518, '\0');
    payload.replace(65505, 13, QByteArray("\xff\xc0\x00\x0b\x08\x00\x30\x00\x40\x01\x01\x11\x00", 13));
    QByteArray inserted;
    inserted += char(0xFF);
    inserted += char(code);
    inserted += QByteArray("\xff\xe5\xff\xf0", 4);
    inserted += payload;
    return jpeg.insert(2, inserted);
}

// A 64 x 48 PNG.
inline QByteArray smallPng()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return QImageWriter(&buffer, "png").write(picture) ? bytes : QByteArray();
}

// The PNG with `count` zTXt chunks before its end chunk, each of `inflated`
// spaces deflated (8 MB to some 8 KB): libpng keeps each up to its own cut.
inline QByteArray pngWithTextFlood(const QByteArray& png, int count, int inflated)
{
    QByteArray data("Comment\0\0", 9);
    data += qCompress(QByteArray(inflated, ' '), 9).mid(4); // without Qt's size prefix: a zlib stream
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    const QByteArray typed = QByteArray("zTXt") + data;
    chunk += typed;
    QByteArray sum(4, '\0');
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))), sum.data());
    chunk += sum;
    return png.left(png.size() - 12) + chunk.repeated(count) + png.right(12); // IEND is 12 bytes
}

// The progressive JPEG with its last scan (its SOS segment and data, up to
// the end marker) repeated `count` times in all.
inline QByteArray jpegRepeatingLastScan(const QByteArray& jpeg, int count)
{
    const int last = jpeg.lastIndexOf(QByteArray("\xff\xda", 2));
    const int end = jpeg.lastIndexOf(QByteArray("\xff\xd9", 2));
    if (last < 0 || end < last)
        return QByteArray();
    return jpeg.left(last) + jpeg.mid(last, end - last).repeated(count) + jpeg.mid(end);
}

// A run-length coded (RLE8) BMP of side x side whose data are only the
// end-of-bitmap code: 1080 bytes.
inline QByteArray rleBmpWithoutRows(int side)
{
    QByteArray bytes;
    const auto put = [&bytes](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
    };
    const quint32 offset = 14 + 40 + 256 * 4;
    bytes += "BM";
    put(offset + 2, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(quint32(side), 4);
    put(quint32(side), 4);
    put(1, 2);
    put(8, 2);
    put(1, 4); // BI_RLE8
    put(2, 4);
    put(2835, 4);
    put(2835, 4);
    put(256, 4);
    put(0, 4);
    for (int i = 0; i < 256; ++i)
        put(quint32(i) * 0x010101u, 4);
    bytes += QByteArray("\x00\x01", 2);
    return bytes;
}

} // namespace ktest
