#include "cdicomimage.h"

#include "logsink.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmimgle/diutils.h>
#include <dcmtk/ofstd/oftypes.h>

namespace kalvora {

namespace {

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

KpDICOMFile* CDicomImage::dicomFile()
{
    if (m_series.Instances.empty())
        return nullptr;
    return &m_series.Instances.begin()->second.DICOMFile;
}

QImage CDicomImage::toImage(int windowCenter, int windowWidth)
{
    KpDICOMFile* file = dicomFile();
    if (!file)
        return QImage();
    NSDICOMWRAPPER::SImageInfo info;
    unsigned int count = 0;
    void* bitmap = nullptr;
    const int result = file->getImage(nullptr, &count, &info, &bitmap, 24, 0, static_cast<double>(windowCenter),
                                       static_cast<double>(windowWidth));
    if (result != NSDICOMWRAPPER::eResultSuccess || !bitmap || info.nColumns == 0 || info.nRows == 0) {
        delete[] static_cast<Uint8*>(bitmap);
        return QImage();
    }
    const int width = static_cast<int>(info.nColumns);
    const int height = static_cast<int>(info.nRows);
    const int bytesPerLine = ((width * 3 + 3) / 4) * 4;
    // A grey bitmap holds the same value in all three bytes of a pixel, so it is
    // red, green, blue already: the image takes it over as it is.
    if (info.nPhotometric == EPI_Monochrome1 || info.nPhotometric == EPI_Monochrome2) {
        QImage image(static_cast<uchar*>(bitmap), width, height, bytesPerLine, QImage::Format_RGB888, releaseBitmap,
                     bitmap);
        if (image.isNull())
            releaseBitmap(bitmap);
        return image;
    }
    // A colour bitmap holds blue, green, red; swapping makes the image's own copy in one pass.
    const QImage wrapped(static_cast<const uchar*>(bitmap), width, height, bytesPerLine, QImage::Format_RGB888);
    QImage image = wrapped.rgbSwapped();
    releaseBitmap(bitmap);
    return image;
}

} // namespace kalvora
