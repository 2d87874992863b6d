/*
 * Reads a DICOM file into module records and turns the first instance's first frame into a QImage.
 * create fills the series, dicomFile picks the instance, and the three picture methods have it
 * render a 24-bit bitmap with the wanted window. Each passes the result to fromBitmap, which
 * settles byte order and ownership. Until that call the picture methods must free the bitmap
 * themselves on failure, except where it lies in the caller's memory.
 */
#include "cdicomimage.h"

#include "logsink.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmimgle/diutils.h>
#include <dcmtk/ofstd/oftypes.h>

#include <utility>

namespace kalvora {

namespace {

// Has the signature of a QImage cleanup function; the cast back matters because delete[] on a void
// pointer is undefined.
void releaseBitmap(void* bitmap) { delete[] static_cast<Uint8*>(bitmap); }

} // namespace

CDicomImage::CDicomImage() = default;
CDicomImage::~CDicomImage() = default;

QSharedPointer<CDicomImage> CDicomImage::create(const QString& path)
{
    QSharedPointer<CDicomImage> image(new CDicomImage());
    const QByteArray name = path.toLocal8Bit();
    if (path.isEmpty())
        return QSharedPointer<CDicomImage>();
    const int result = NSDICOMWRAPPER::readDICOMFile(name.constData(), &image->m_series);
    if (result != NSDICOMWRAPPER::eResultSuccess) {
        Logsink::GetInstance().Log("DICOMWrapper", Logsink::Warning,
                                   QStringLiteral("Cannot read the modules of %1: code %2").arg(path).arg(result));
        return QSharedPointer<CDicomImage>();
    }
    return image;
}

// The pointer leads into m_series, so it must not outlive this image.
KpDICOMFile* CDicomImage::dicomFile()
{
    if (m_series.Instances.empty())
        return nullptr;
    return &m_series.Instances.begin()->second.DICOMFile;
}

QImage CDicomImage::toImage(int windowCenter, int windowWidth, NSDICOMWRAPPER::SImageInfo* frameInfo)
{
    KpDICOMFile* file = dicomFile();
    if (!file)
        return QImage();
    NSDICOMWRAPPER::SImageInfo own;
    NSDICOMWRAPPER::SImageInfo& info = frameInfo ? *frameInfo : own;
    unsigned int count = 0;
    void* bitmap = nullptr;
    // The picture is the first frame: it is decoded alone.
    const int result = file->getImage(nullptr, &count, &info, 0, 1, &bitmap, 24, 0, static_cast<double>(windowCenter),
                                       static_cast<double>(windowWidth));
    // A failed call may still have left a bitmap, so it is freed here; delete[] on null does
    // nothing.
    if (result != NSDICOMWRAPPER::eResultSuccess || !bitmap || info.nColumns == 0 || info.nRows == 0) {
        delete[] static_cast<Uint8*>(bitmap);
        return QImage();
    }
    return fromBitmap(bitmap, int(info.nColumns), int(info.nRows), info.nPhotometric);
}

// info is required here, unlike in toImage. The wrapper may return room itself or another buffer,
// and comparing the pointers tells which one it was.
QImage CDicomImage::toImageIn(uchar* room, size_t roomBytes, int windowCenter, int windowWidth,
                              NSDICOMWRAPPER::SImageInfo* info)
{
    KpDICOMFile* file = dicomFile();
    if (!file || !info)
        return QImage();
    void* bitmap = nullptr;
    const int result = file->getImageBitmapInto(room, static_cast<unsigned long>(roomBytes), info, &bitmap,
                                                static_cast<double>(windowCenter), static_cast<double>(windowWidth));
    if (result != NSDICOMWRAPPER::eResultSuccess || !bitmap || info->nColumns == 0 || info->nRows == 0) {
        // Only a buffer other than room belongs to this method; deleting room would free the
        // caller's memory.
        if (bitmap != room)
            delete[] static_cast<Uint8*>(bitmap);
        return QImage();
    }
    return fromBitmap(bitmap, int(info->nColumns), int(info->nRows), info->nPhotometric, room);
}

QImage CDicomImage::toPreview(int maxSide, int windowCenter, int windowWidth)
{
    KpDICOMFile* file = dicomFile();
    if (!file || maxSide <= 0)
        return QImage();
    void* bitmap = nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    const int result = file->getPreviewBitmap(&bitmap, static_cast<unsigned long>(maxSide), &width, &height,
                                              static_cast<double>(windowCenter), static_cast<double>(windowWidth));
    if (result != NSDICOMWRAPPER::eResultSuccess || !bitmap || width == 0 || height == 0) {
        delete[] static_cast<Uint8*>(bitmap);
        return QImage();
    }
    // Small: swapped as colour, which leaves a grey bitmap as it is.
    return fromBitmap(bitmap, int(width), int(height), EPI_RGB);
}

QImage CDicomImage::fromBitmap(void* bitmap, int width, int height, int photometric, const void* room)
{
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels and a line
    // of 16. The bitmap must be laid out with the same stride, or the rows shear.
    const int bytesPerLine = ((width * 3 + 3) / 4) * 4;
    // A grey bitmap holds the same value in all three bytes of a pixel, so it is
    // red, green, blue already. A colour one holds blue, green, red: swapped in
    // place, so the picture is the bitmap itself, never a second full-size copy.
    uchar* bytes = static_cast<uchar*>(bitmap);
    if (photometric != EPI_Monochrome1 && photometric != EPI_Monochrome2) {
        for (int y = 0; y < height; ++y) {
            uchar* pixel = bytes + static_cast<qsizetype>(y) * bytesPerLine;
            for (int x = 0; x < width; ++x, pixel += 3)
                std::swap(pixel[0], pixel[2]);
        }
    }
    // No cleanup function is set for the caller's memory, so room must stay alive and unchanged as
    // long as the image or a copy sharing its data is in use.
    if (bitmap == room)
        return QImage(bytes, width, height, bytesPerLine, QImage::Format_RGB888);
    // From here the last QImage sharing the data frees the bitmap through releaseBitmap.
    QImage image(bytes, width, height, bytesPerLine, QImage::Format_RGB888, releaseBitmap, bitmap);
    // A null image took nothing over and will not run the cleanup, so the bitmap is freed by hand.
    if (image.isNull())
        releaseBitmap(bitmap);
    return image;
}

} // namespace kalvora
