#pragma once
// A decode behind the wall of a file that is no picture the walker reads
// (a DICOM file): the helper is given its kind, and the honest size its
// caller read from the file's own header sets the helper's limits.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace kalvora {

// The helper's kind of decode: "picture", or "dicom CENTER WIDTH".
struct SWallJob
{
    QString path;
    QByteArray kind;
    QSize size;         // the pixels the file's header tells
    bool wide = false;  // 8 bytes a pixel rather than 4
    QString label;      // names the file to the user
};

// The picture the helper makes of the job; null, with the reason in
// `failure`, when its size does not fit, it does not decode, or the wall
// stops it.
QImage decodeFileBehindWall(const SWallJob& job, QString* failure);

} // namespace kalvora
