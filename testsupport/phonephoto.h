#pragma once
// A phone photo as the camera stores it, for the readers of outside pictures:
// 60 x 40 pixels, red on the left and blue on the right, with an Exif
// orientation of 6 (turn a quarter clockwise to show). Shown as taken it is
// 40 x 60, red on top.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

namespace ktest {

// The photo written as `name` into `folder`; its path, empty when not written.
inline QString phonePhoto(const QString& folder, const QString& name)
{
    QImage stored(60, 40, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width() / 2; ++x)
            stored.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !stored.save(&buffer, "JPG", 95))
        return QString();
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112) SHORT 1 = 6.
    const QByteArray tiff = QByteArray("MM\x00\x2a\x00\x00\x00\x08", 8) + QByteArray("\x00\x01", 2)
                            + QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 12)
                            + QByteArray("\x00\x00\x00\x00", 4);
    const QByteArray exif = QByteArray("Exif\x00\x00", 6) + tiff;
    const int length = exif.size() + 2;
    const QByteArray segment = QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + exif;
    jpeg.insert(2, segment); // after the start-of-image marker
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
        return QString();
    return file.fileName();
}

// Upright and red on top, as the phone photo above was taken, at that size.
inline bool shownAsTaken(const QImage& picture, const QSize& size)
{
    if (picture.size() != size)
        return false;
    const QRgb top = picture.pixel(size.width() / 2, size.height() / 8);
    const QRgb bottom = picture.pixel(size.width() / 2, size.height() * 7 / 8);
    return qRed(top) > 200 && qBlue(top) < 60 && qBlue(bottom) > 200 && qRed(bottom) < 60;
}

} // namespace ktest
