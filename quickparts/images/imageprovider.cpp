/*
 * Looks up an Image by id in a shared table and hands its bitmap to the QML engine.
 */
#include "images/imageprovider.h"

#include "images/image.h"

namespace Images {

ImageProvider::ImageProvider(const QString& identifier, QSharedPointer<ProviderTable> table)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_identifier(identifier)
    , m_table(std::move(table))
{
}

QImage ImageProvider::requestImage(const QString& id, QSize*, const QSize&)
{
    // When the lookup yields null, the result is a null QImage.
    const QPointer<Images::Image> image = m_table->value(id);
    return image ? image->image() : QImage();
}

} // namespace Images
