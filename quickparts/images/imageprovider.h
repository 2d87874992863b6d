#pragma once
// Serves the bitmaps of one images model to QML under "image://<provider id>/<picture id>".
// The table is shared by the providers the model hands to several engines.

#include <QHash>
#include <QPointer>
#include <QQuickImageProvider>
#include <QSharedPointer>

namespace Images {

class Image;

// Picture identifiers to pictures; a removed picture reads as none.
using ProviderTable = QHash<QString, QPointer<Image>>;

class ImageProvider : public QQuickImageProvider
{
public:
    ImageProvider(const QString& identifier, QSharedPointer<ProviderTable> table);

    QString identifier() const { return m_identifier; }
    // An empty image for an identifier that is unknown or whose picture is gone.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    QString m_identifier;
    QSharedPointer<ProviderTable> m_table;
};

} // namespace Images
