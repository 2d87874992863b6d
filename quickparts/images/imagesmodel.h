#pragma once
// The pictures of one 2D view (role 256 "image"), the selected one, and the
// image provider through which their bitmaps reach QML.

#include "quickparts_global.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSharedPointer>
#include <QUrl>
#include <QVector>

#include <memory>

class QQmlEngine;

namespace Images {

class Image;
class ImageProvider;
using ProviderTable = QHash<QString, QPointer<Image>>;

class QUICKPARTS_EXPORT ImagesModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(Images::Image* selectedImage READ selectedImage WRITE setSelectedImage NOTIFY selectedImageChanged)

public:
    static constexpr int ImageRole = Qt::UserRole;

    explicit ImagesModel(QObject* parent = nullptr);
    ~ImagesModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Image* addImage(const QImage& image);
    ImagesModel* clone(QObject* parent) const;
    Image* selectedImage() const { return m_selectedImage; }
    QString providerIdentifier() const { return m_providerIdentifier; }
    QVector<Image*> images() const { return m_images; }
    // Registers the provider with that engine.
    void initProvider(QQmlEngine& engine);

    Q_INVOKABLE Images::Image* previousVisibleImage(Images::Image* image) const;
    Q_INVOKABLE Images::Image* nextVisibleImage(Images::Image* image) const;
    Q_INVOKABLE int indexOf(Images::Image* image) const;
    // Registers the provider with the engine of the item's QML context.
    Q_INVOKABLE void setItem(QObject* item);

signals:
    void selectedImageChanged(Images::Image* selectedImage);

public slots:
    Images::Image* add(QUrl image);
    void remove(Images::Image* image);
    void setSelectedImage(Images::Image* selectedImage);

private:
    bool initProvider();
    void append(Image* image);
    void pictureChanged(Image* image);
    Image* stepVisible(Image* image, int step) const;

    QVector<Image*> m_images;
    QHash<Image*, QString> m_identifiers;
    Image* m_selectedImage = nullptr;
    QString m_providerIdentifier;
    QSharedPointer<ProviderTable> m_table;
    // The provider until an engine takes it; engines own every provider handed out.
    std::unique_ptr<ImageProvider> m_provider;
    QVector<QPointer<QQmlEngine>> m_engines;
};

} // namespace Images
