#include "cdicomimage.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/ofstd/oftypes.h>

namespace kalvora {

CDicomImage::CDicomImage() = default;
CDicomImage::~CDicomImage() = default;

QSharedPointer<CDicomImage> CDicomImage::load(const QString& path)
{
    QSharedPointer<CDicomImage> image(new CDicomImage());
    const QByteArray name = path.toLocal8Bit();
    if (path.isEmpty() || image->m_file.loadFile(name.constData()) != NSDICOMWRAPPER::eResultSuccess)
        return QSharedPointer<CDicomImage>();
    return image;
}

QImage CDicomImage::toImage(int windowCenter, int windowWidth)
{
    NSDICOMWRAPPER::SImageInfo info;
    unsigned int count = 0;
    void* bitmap = nullptr;
    const int result = m_file.getImage(nullptr, &count, &info, &bitmap, 24, 0, static_cast<double>(windowCenter),
                                       static_cast<double>(windowWidth));
    if (result != NSDICOMWRAPPER::eResultSuccess || !bitmap || info.nColumns == 0 || info.nRows == 0) {
        delete[] static_cast<Uint8*>(bitmap);
        return QImage();
    }
    const int width = static_cast<int>(info.nColumns);
    const int height = static_cast<int>(info.nRows);
    const int bytesPerLine = ((width * 3 + 3) / 4) * 4;
    // The bitmap holds blue, green, red; swapping makes the image's own copy in one pass.
    const QImage wrapped(static_cast<const uchar*>(bitmap), width, height, bytesPerLine, QImage::Format_RGB888);
    QImage image = wrapped.rgbSwapped();
    delete[] static_cast<Uint8*>(bitmap);
    return image;
}

} // namespace kalvora
