#pragma once
// kalvora::CDicomImage: a DICOM image file read into its module records.

#include "mdfilemodules.h"

#include <QImage>
#include <QSharedPointer>
#include <QString>

namespace kalvora {

class DICOMWRAPPER_EXPORT CDicomImage
{
public:
    CDicomImage();
    virtual ~CDicomImage();

    // Reads the file (path in the local 8-bit encoding) into a new image; null
    // unless every module was read.
    static QSharedPointer<CDicomImage> create(const QString& path);
    static QSharedPointer<CDicomImage> load(const QString& path) { return create(path); }

    // 24-bit picture of the first frame of the first instance (the smallest key)
    // with that window; a width of 0 or less leaves the window to the wrapper.
    // Null when the conversion fails. `info`, when given, gets the frame's
    // image information (size, pixel spacing, windows).
    QImage toImage(int windowCenter, int windowWidth, NSDICOMWRAPPER::SImageInfo* info = nullptr);
    // The same picture made in the caller's memory (`room`, of roomBytes)
    // where it fits: it then lies there, and the memory stays the caller's.
    QImage toImageIn(uchar* room, size_t roomBytes, int windowCenter, int windowWidth,
                     NSDICOMWRAPPER::SImageInfo* info);
    // The same picture scaled to fit maxSide x maxSide (never enlarged), made
    // without a full-size picture; null also when the whole image would not
    // be shown (its decoded size past the bound).
    QImage toPreview(int maxSide, int windowCenter, int windowWidth);

    const NSDICOMWRAPPER::SMDDICOMSeriesModules& seriesModules() const { return m_series; }
    // The wrapper of the first instance; null before a file was read.
    KpDICOMFile* dicomFile();

private:
    // The picture over a 24-bit bitmap (blue, green, red unless grey), which it takes over.
    // A bitmap in `room` stays the caller's.
    static QImage fromBitmap(void* bitmap, int width, int height, int photometric, const void* room = nullptr);

    NSDICOMWRAPPER::SMDDICOMSeriesModules m_series;
};

} // namespace kalvora
