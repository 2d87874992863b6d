#pragma once
// Size and pixel spacing of a DICOM image file.

#include "commonstore_global.h"

#include <QtGlobal>
#include <QSizeF>
#include <QString>

namespace kalvora {

struct SWallJob;
struct SWallDicomInfo;
// The decode helper's job `kind` for a DICOM file: its rows, columns and
// samples (read from the data set, its pixels not decoded) set the helper's
// limits. False, with the reason, when they cannot be read.
bool dicomWallJob(const QString& path, const QByteArray& kind, SWallJob* job, QString* failure);
// What the helper read of the file beside its picture (size, spacing), kept
// for the file as it is now, so that its spacing and size are read without a
// second helper run while it stays unchanged.
void keepDicomInfo(const QString& path, const SWallDicomInfo& info);

// Width and height of the file's image converted to 24-bit pixels; false
// (size untouched) when the file does not load or convert.
COMMONSTORE_EXPORT bool getDicomImageSize(const QString& path, QSizeF* size);

// A DICOM file holding an image: pixel data, rows and columns. Its pixels
// are not decoded.
COMMONSTORE_EXPORT bool isDicomImageFile(const QString& path);

// Horizontal (column) and vertical (row) pixel spacing; false (spacing
// untouched) when the file does not load or its image information cannot be had.
COMMONSTORE_EXPORT bool readPixelSpacing(const QString& path, QSizeF* spacing);
// A calibration (column, row spacing) that agrees with the header's: the
// same to a tenth of a percent.
inline bool spacingAgrees(double column, double row, const QSizeF& header)
{
    const auto agrees = [](double own, double other) { return qAbs(own - other) <= 1e-3 * qAbs(other); };
    return agrees(column, header.width()) && agrees(row, header.height());
}
// The name the analysis workspace uses.
inline bool readDicomPixelSpacing(const QString& path, QSizeF* spacing) { return readPixelSpacing(path, spacing); }

} // namespace kalvora
