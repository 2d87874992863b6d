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
// reads through here.
QImage readWholePicture(QImageReader& reader, QString* failure = nullptr);
// Both steps; a refusal is logged (component `logComponent`) as well.
QImage decodeBoundedPicture(const QByteArray& bytes, const QString& what, const char* logComponent,
                            QString* refusal = nullptr);

} // namespace kalvora
