#include "thumbnailloading.h"

#include "boundedpicture.h"
#include "translation.h"

#include <QPainter>

namespace kalvora {

const QImage& thumbnailPlaceholder()
{
    static const QImage placeholder = []() {
        QImage image(180, 135, QImage::Format_RGB32);
        image.fill(QColor(0x3a, 0x3a, 0x3a));
        QPainter painter(&image);
        painter.setPen(QColor(0xd0, 0xd0, 0xd0));
        painter.drawText(image.rect(), Qt::AlignCenter, msg("Loading..."));
        return image;
    }();
    return placeholder;
}

bool isThumbnailPlaceholder(const QImage& image) { return image.cacheKey() == thumbnailPlaceholder().cacheKey(); }

bool fetchThumbnailInBackground(CRecordsetImage* image, QObject* context,
                                std::function<void(const CRecordsetImage&)> done)
{
    bool own = false;
    std::function<QImage()> decode = image->fetchThumbnail(&own);
    if (!decode)
        return false;
    decodeInBackground(std::move(decode), context, [fetched = *image, own, done = std::move(done)](const QImage& decoded) mutable {
        fetched.takeDecodedThumbnail(decoded, own);
        done(fetched);
    });
    return true;
}

} // namespace kalvora
