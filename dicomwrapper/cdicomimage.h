#pragma once
// kalvora::CDicomImage: a DICOM image file opened through the wrapper.

#include "kpdicomfile.h"

#include <QImage>
#include <QSharedPointer>
#include <QString>

namespace kalvora {

class DICOMWRAPPER_EXPORT CDicomImage
{
public:
    CDicomImage();
    virtual ~CDicomImage();

    // Opens the file (path in the local 8-bit encoding); null when it does not load.
    static QSharedPointer<CDicomImage> load(const QString& path);

    // 24-bit picture of the first frame with that window; a width of 0 or less
    // leaves the window to the wrapper. Null when the conversion fails.
    QImage toImage(int windowCenter, int windowWidth);

    KpDICOMFile* dicomFile() { return &m_file; }

private:
    KpDICOMFile m_file;
};

} // namespace kalvora
