#include "dicomimagefile.h"

#include "kpdicomfile.h"
#include "nsdicomwrapper.h"

#include <QFile>

namespace kalvora {

namespace {
// Loads the file and reads its image information without copying samples.
bool readImageInfo(const QString& path, NSDICOMWRAPPER::SImageInfo* info)
{
    if (path.isEmpty())
        return false;
    KpDICOMFile file;
    if (file.loadFile(QFile::encodeName(path).constData()) != 0)
        return false;
    unsigned int count = 0;
    return file.getImage(nullptr, &count, info, nullptr, 24, 0, 0.0, 0.0) == 0;
}
} // namespace

bool getDicomImageSize(const QString& path, QSizeF* size)
{
    NSDICOMWRAPPER::SImageInfo info;
    if (!size || !readImageInfo(path, &info))
        return false;
    size->setWidth(info.nColumns);
    size->setHeight(info.nRows);
    return true;
}

bool readPixelSpacing(const QString& path, QSizeF* spacing)
{
    NSDICOMWRAPPER::SImageInfo info;
    if (!spacing || !readImageInfo(path, &info))
        return false;
    spacing->setWidth(info.dColumnSpacing);
    spacing->setHeight(info.dRowSpacing);
    return true;
}

} // namespace kalvora
