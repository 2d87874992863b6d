#include "boundedpicture.h"

#include "logsink.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>

namespace kalvora {

namespace {

int littleEndian16(const QByteArray& bytes, int at)
{
    return uchar(bytes.at(at)) | uchar(bytes.at(at + 1)) << 8;
}

// The size a GIF's first frame is decoded to: its logical screen, or the
// frame with its offset where that reaches further. Invalid when the bytes
// end before the first frame.
QSize gifDecodedSize(const QByteArray& bytes)
{
    if (bytes.size() < 13)
        return QSize();
    const QSize screen(littleEndian16(bytes, 6), littleEndian16(bytes, 8));
    const uchar packed = uchar(bytes.at(10));
    int at = 13 + ((packed & 0x80) ? 3 * (2 << (packed & 0x07)) : 0);
    while (at < bytes.size()) {
        const uchar block = uchar(bytes.at(at));
        if (block == 0x2C) {
            if (at + 9 > bytes.size())
                return QSize();
            const QSize frame(littleEndian16(bytes, at + 1) + littleEndian16(bytes, at + 5),
                              littleEndian16(bytes, at + 3) + littleEndian16(bytes, at + 7));
            return screen.expandedTo(frame);
        }
        if (block != 0x21 || at + 2 >= bytes.size())
            return QSize();
        // An extension: its label, then sub-blocks up to an empty one.
        at += 2;
        while (at < bytes.size() && bytes.at(at) != 0)
            at += 1 + uchar(bytes.at(at));
        ++at;
    }
    return QSize();
}

// The bytes of a device from where it stands, read in blocks.
class CByteWalk
{
public:
    explicit CByteWalk(QIODevice* device) : m_device(device) {}
    // The next byte, -1 at the end.
    int next()
    {
        if (m_at == m_block.size()) {
            m_block = m_device->read(65536);
            m_at = 0;
            if (m_block.isEmpty())
                return -1;
        }
        return uchar(m_block.at(m_at++));
    }
    bool skip(int count)
    {
        while (count-- > 0) {
            if (next() < 0)
                return false;
        }
        return true;
    }

private:
    QIODevice* m_device = nullptr;
    QByteArray m_block;
    int m_at = 0;
};

// Whether a JPEG stream reaches its end-of-image marker: segments are skipped
// by their lengths (an embedded thumbnail's markers lie inside one), the
// entropy-coded data after each start of scan up to the next marker (0xFF 0x00
// is a stuffed byte, restart markers lie inside). Stray bytes between segments
// are passed over, as the decoder does.
bool jpegReachesItsEnd(QIODevice* device)
{
    CByteWalk bytes(device);
    int marker = -1;
    for (;;) {
        if (marker < 0) {
            int b = 0;
            while ((b = bytes.next()) != 0xFF) {
                if (b < 0)
                    return false;
            }
            while ((b = bytes.next()) == 0xFF) {
            }
            if (b < 0)
                return false;
            marker = b;
        }
        const int current = marker;
        marker = -1;
        if (current == 0xD9)
            return true;
        if (current == 0xD8 || current == 0x01 || (current >= 0xD0 && current <= 0xD7) || current == 0x00)
            continue;
        const int high = bytes.next();
        const int low = bytes.next();
        if (high < 0 || low < 0)
            return false;
        const int length = high << 8 | low;
        if (length < 2 || !bytes.skip(length - 2))
            return false;
        if (current != 0xDA)
            continue;
        while (marker < 0) {
            int b = bytes.next();
            if (b < 0)
                return false;
            if (b != 0xFF)
                continue;
            while ((b = bytes.next()) == 0xFF) {
            }
            if (b < 0)
                return false;
            if (b != 0x00 && (b < 0xD0 || b > 0xD7))
                marker = b;
        }
    }
}

} // namespace

namespace {

quint32 littleEndian(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes.at(at + i));
    return value;
}

// An uncompressed BMP holds its rows in full; Qt's reader leaves the rows a
// cut file lacks empty and reports success. Compressed ones are taken as read.
bool bmpHoldsItsRows(QIODevice* device)
{
    const qint64 size = device->size() - device->pos();
    const QByteArray head = device->peek(34);
    if (head.size() < 26 || !head.startsWith("BM"))
        return false;
    const quint32 offset = littleEndian(head, 10, 4);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    if (littleEndian(head, 14, 4) == 12) { // the old core header
        width = littleEndian(head, 18, 2);
        height = littleEndian(head, 20, 2);
        bits = int(littleEndian(head, 24, 2));
    } else {
        if (head.size() < 34)
            return false;
        const quint32 compression = littleEndian(head, 30, 4);
        if (compression != 0 && compression != 3) // run-length coded
            return true;
        width = qint32(littleEndian(head, 18, 4));
        height = qint32(littleEndian(head, 22, 4));
        bits = int(littleEndian(head, 28, 2));
    }
    const qint64 stride = ((std::abs(width) * bits + 31) / 32) * 4;
    return size >= qint64(offset) + stride * std::abs(height);
}

} // namespace

QString pictureSizeRefusal(const QSize& size, QImage::Format decoded)
{
    if (!size.isValid() || size.isEmpty())
        return QStringLiteral("its size cannot be read");
    // Narrower formats are widened to 4 bytes on the way to the screen.
    const int depth = decoded == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(decoded).bitsPerPixel();
    const quint64 bytes = quint64(size.width()) * quint64(size.height()) * (std::max(depth / 8, 4) + kPictureProgramBytes);
    if (bytes <= kMaxPictureBytes)
        return QString();
    return QStringLiteral("its header claims %1 x %2 pixels (%3 bytes on the way to the screen), more than the %4 "
                          "bytes a picture may take")
        .arg(size.width()).arg(size.height()).arg(bytes).arg(kMaxPictureBytes);
}

QImage readWholePicture(QImageReader& reader, QString* failure)
{
    // Asked before reading: a reader without a set format tells it only while
    // its device has data left.
    const QByteArray format = reader.format();
    QIODevice* device = reader.device();
    const qint64 start = device && device->isOpen() ? device->pos() : 0;
    const QString refusal = pictureSizeRefusal(reader.size(), reader.imageFormat());
    if (!refusal.isEmpty()) {
        if (failure)
            *failure = refusal;
        return QImage();
    }
    QImage image;
    if (!reader.read(&image)) {
        if (failure)
            *failure = QStringLiteral("it does not decode (%1)").arg(reader.errorString());
        return QImage();
    }
    device = reader.device();
    if (format == "jpeg" && device && !device->isSequential() && device->seek(start)
        && !jpegReachesItsEnd(device)) {
        if (failure)
            *failure = QStringLiteral("its JPEG data end before the picture does");
        return QImage();
    }
    if (format == "bmp" && device && !device->isSequential() && device->seek(start) && !bmpHoldsItsRows(device)) {
        if (failure)
            *failure = QStringLiteral("its BMP data end before the picture does");
        return QImage();
    }
    return image;
}

SPictureHeader readPictureHeader(const QByteArray& bytes, const QString& what)
{
    SPictureHeader header;
    if (bytes.isEmpty())
        return header;
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return header;
    header.format = reader.format();
    // Only formats whose header tells the size the decoder fills: an icon
    // may hold a picture of any size behind its own, a drawing renders at will.
    if (header.format != "png" && header.format != "jpeg" && header.format != "bmp" && header.format != "gif") {
        header.refusal = QStringLiteral("%1 in the %2 format, not PNG, JPEG, GIF or BMP")
                             .arg(what, QString::fromLatin1(header.format));
        return header;
    }
    header.size = reader.size();
    if (header.format == "gif") {
        const QSize gif = gifDecodedSize(bytes);
        header.size = gif.isValid() ? gif.expandedTo(header.size) : QSize();
    }
    if (!header.size.isValid())
        header.refusal = QStringLiteral("%1 of unknown size").arg(what);
    else if (header.size.width() > kMaxPictureSide || header.size.height() > kMaxPictureSide)
        header.refusal = QStringLiteral("%1 of %2 x %3 pixels, more than %4 x %4")
                             .arg(what, QString::number(header.size.width()), QString::number(header.size.height()), QString::number(kMaxPictureSide));
    return header;
}

QImage decodeCheckedPicture(const QByteArray& bytes, const SPictureHeader& header, const QString& what,
                            QString* refusal)
{
    if (header.format.isEmpty() || !header.refusal.isEmpty())
        return QImage();
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, header.format);
    QString failure;
    const QImage image = readWholePicture(reader, &failure);
    if (image.isNull()) {
        if (refusal)
            *refusal = QStringLiteral("%1 that does not decode whole: %2").arg(what, failure);
        return QImage();
    }
    // A turned picture swaps its sides; it may not grow.
    if (qint64(image.width()) * image.height() > qint64(header.size.width()) * header.size.height()) {
        if (refusal)
            *refusal = QStringLiteral("%1 of %2 x %3 pixels, more than its header's %4 x %5")
                           .arg(what, QString::number(image.width()), QString::number(image.height()), QString::number(header.size.width()), QString::number(header.size.height()));
        return QImage();
    }
    return image;
}

QImage decodeBoundedPicture(const QByteArray& bytes, const QString& what, const char* logComponent, QString* refusal)
{
    const SPictureHeader header = readPictureHeader(bytes, what);
    QString why = header.refusal;
    const QImage image = why.isEmpty() ? decodeCheckedPicture(bytes, header, what, &why) : QImage();
    if (!why.isEmpty()) {
        Logsink::GetInstance().Log(logComponent, Logsink::Warning, QStringLiteral("Not shown: %1.").arg(why));
        if (refusal)
            *refusal = why;
    }
    return image;
}

} // namespace kalvora
