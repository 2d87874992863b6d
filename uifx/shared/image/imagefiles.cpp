#include "imagefiles.h"

#include "logsink.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace kalvora {

QImage loadImageFile(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("dcm"), Qt::CaseInsensitive) == 0) {
        Logsink::GetInstance().Log("CommonModule", Logsink::Warning,
                                   QStringLiteral("loadImageFile : DICOM images cannot be loaded yet. (%1)").arg(path));
        return QImage();
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

bool saveImage(const QImage& image, const QString& path)
{
    return image.save(path);
}

void copyImageFileToClipboard(const QString& path)
{
    const QImage image = loadImageFile(path);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (image.isNull() || !clipboard)
        return;
    auto* data = new QMimeData; // the clipboard takes it over
    data->setImageData(image);
    data->setUrls({QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
    clipboard->setMimeData(data);
}

} // namespace kalvora
