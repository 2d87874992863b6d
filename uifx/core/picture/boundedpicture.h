#pragma once
// Pictures that come from outside (the server, an exchange file) are decoded
// only when their header tells a size within the bound: PNG, JPEG, GIF or BMP
// of at most kMaxPictureSide pixels each way (for a GIF its logical screen and
// first frame count). Anything else is refused before a pixel is decoded.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

namespace kalvora {

constexpr int kMaxPictureSide = 4096;

// What a picture from outside may take on its way to the screen, as a DICOM
// image may (the DICOM bound's figure): its decoded pixels at the bytes a
// pixel its decoder gives (4, 8 for 16-bit colour), and what the program
// holds of a picture it shows beside them, kPictureProgramBytes a pixel.
// Measured on the view path (decoded and shown in a view, 2048 x 2048): an
// 8-bit photo held 25.0 bytes a pixel, a 16-bit one 33.5 (test_viewdeck_widget,
// viewPathMemory).
constexpr quint64 kMaxPictureBytes = 2ull << 30;
constexpr quint64 kPictureProgramBytes = 28;

// Why a picture of that size and decoded format is not decoded: empty when
// its way to the screen fits kMaxPictureBytes. A size that is not known is
// refused.
QString pictureSizeRefusal(const QSize& size, QImage::Format decoded);

struct SPictureHeader
{
    QByteArray format;
    QSize size;      // as the header tells it; invalid when it does not
    QString refusal; // why it is not decoded, empty when it may be
};

// The header of `bytes`; `what` names the picture in the refusal ("a logo").
// A refusal is empty also for bytes that are no picture at all (format empty).
SPictureHeader readPictureHeader(const QByteArray& bytes, const QString& what);
// The picture of a header without refusal; null, with the reason, when it
// does not decode whole or decodes larger than its header said.
QImage decodeCheckedPicture(const QByteArray& bytes, const SPictureHeader& header, const QString& what,
                            QString* refusal = nullptr);
// The reader's picture, checked to have decoded whole: null, with the reason
// in `failure`, when the decoder fails (a cut PNG still gives the rows it read)
// or a JPEG stream ends before its end-of-image marker (Qt's reader then fills
// the rest grey and reports success). Every decoder of a picture from outside
// reads through here, and is refused first, without a pixel decoded, when
// the size its header declares would not fit (pictureSizeRefusal), whatever
// smaller size the reader is asked to scale it to.
QImage readWholePicture(QImageReader& reader, QString* failure = nullptr);
// Both steps; a refusal is logged (component `logComponent`) as well.
QImage decodeBoundedPicture(const QByteArray& bytes, const QString& what, const char* logComponent,
                            QString* refusal = nullptr);

} // namespace kalvora
