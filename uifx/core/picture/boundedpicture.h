#pragma once
// Pictures that come from outside (the server, an exchange file) are decoded
// only when their header tells a size within the bound: PNG, JPEG, GIF or BMP
// of at most kMaxPictureSide pixels each way (for a GIF its logical screen and
// first frame count). Anything else is refused before a pixel is decoded.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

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
// decodes larger than its header said.
QImage decodeCheckedPicture(const QByteArray& bytes, const SPictureHeader& header, const QString& what,
                            QString* refusal = nullptr);
// Both steps; a refusal is logged (component `logComponent`) as well.
QImage decodeBoundedPicture(const QByteArray& bytes, const QString& what, const char* logComponent,
                            QString* refusal = nullptr);

} // namespace kalvora
