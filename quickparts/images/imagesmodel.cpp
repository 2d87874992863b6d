#include "images/imagesmodel.h"

#include "images/image.h"
#include "images/imageprovider.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QUuid>

namespace Images {

namespace {
// The 36 characters of a fresh UUID without its braces.
QString freshIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
} // namespace

ImagesModel::ImagesModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_providerIdentifier(freshIdentifier())
    , m_table(QSharedPointer<ProviderTable>::create())
    , m_provider(std::make_unique<ImageProvider>(m_providerIdentifier, m_table))
{
}

// Defined here because the header only forward-declares ImageProvider, and m_provider needs the
// complete type to delete a provider that no engine took.
ImagesModel::~ImagesModel()
{
    // Engines outlive models (the prints' engine is kept): each drops this model's provider.
    for (const QPointer<QQmlEngine>& engine : qAsConst(m_engines)) {
        if (engine)
            engine->removeImageProvider(m_providerIdentifier);
    }
}

int ImagesModel::rowCount(const QModelIndex&) const { return m_images.size(); }

QVariant ImagesModel::data(const QModelIndex& index, int role) const
{
    if (role != ImageRole || index.row() < 0 || index.row() >= m_images.size())
        return QVariant();
    return QVariant::fromValue(m_images.at(index.row()));
}

QHash<int, QByteArray> ImagesModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(ImageRole, QByteArrayLiteral("image"));
    return names;
}

Image* ImagesModel::add(QUrl url)
{
    auto* image = new Image(this);
    // Set before append, so that a bitmap already present gets its identifier there; one that
    // arrives later comes in through imageChanged.
    image->setSource(url);
    append(image);
    setSelectedImage(image);
    return image;
}

Image* ImagesModel::addImage(const QImage& bitmap)
{
    auto* image = new Image(this);
    image->setImage(bitmap);
    append(image);
    setSelectedImage(image);
    return image;
}

void ImagesModel::append(Image* image)
{
    if (m_images.contains(image))
        return;
    connect(image, &Image::imageChanged, this, [this, image] { pictureChanged(image); });
    // Done before the row is inserted, so a view that reads the new row at once finds the provider
    // URL already in place.
    pictureChanged(image);
    beginInsertRows(QModelIndex(), m_images.size(), m_images.size());
    m_images.append(image);
    endInsertRows();
}

void ImagesModel::pictureChanged(Image* image)
{
    if (image->image().isNull()) {
        m_table->remove(m_identifiers.value(image));
        m_identifiers.remove(image);
        return;
    }
    // A new identifier per bitmap makes the QML Image load it afresh; earlier
    // identifiers keep resolving to the same picture.
    const QString identifier = freshIdentifier();
    // The entry must exist before setSource, since a view may request the new URL at once.
    m_table->insert(identifier, image);
    m_identifiers.insert(image, identifier);
    image->setSource(QUrl(QStringLiteral("image://%1/%2").arg(m_providerIdentifier, identifier)));
}

void ImagesModel::remove(Image* image)
{
    const int row = m_images.indexOf(image);
    if (row < 0)
        return;
    // Looked up while the picture still has its row. Getting the picture itself back means no
    // other one is visible, and the selection is cleared. Either way it moves before the delete,
    // so m_selectedImage is not left pointing at a freed picture.
    Image* next = nextVisibleImage(image);
    setSelectedImage(next == image ? nullptr : next);
    beginRemoveRows(QModelIndex(), row, row);
    m_images.removeAt(row);
    m_identifiers.remove(image);
    delete image;
    endRemoveRows();
}

void ImagesModel::setSelectedImage(Image* selectedImage)
{
    if (selectedImage == m_selectedImage)
        return;
    m_selectedImage = selectedImage;
    emit selectedImageChanged(selectedImage);
}

// Walks the ring from image by step (1 or -1) to the first visible picture. After a full round it
// ends at image itself, visible or not; an image outside the model gives null. Adding count keeps
// the remainder from going negative: with 3 pictures, one step back from row 0 is (0 - 1 + 3) % 3
// = 2.
Image* ImagesModel::stepVisible(Image* image, int step) const
{
    const int count = m_images.size();
    const int start = m_images.indexOf(image);
    if (start < 0)
        return nullptr;
    for (int i = (start + step + count) % count;; i = (i + step + count) % count) {
        Image* candidate = m_images.at(i);
        if (candidate == image || candidate->visible())
            return candidate;
    }
}

Image* ImagesModel::previousVisibleImage(Image* image) const { return stepVisible(image, -1); }

Image* ImagesModel::nextVisibleImage(Image* image) const { return stepVisible(image, 1); }

int ImagesModel::indexOf(Image* image) const { return m_images.indexOf(image); }

// The copy has its own provider identifier, table and engine list, so it must be registered with
// an engine itself. Its selection is written directly, without selectedImageChanged.
ImagesModel* ImagesModel::clone(QObject* parent) const
{
    auto* copy = new ImagesModel(parent);
    for (Image* image : m_images) {
        Image* twin = image->clone(nullptr);
        twin->setParent(copy); // the copy owns its pictures like any other
        copy->append(twin);
        if (image == m_selectedImage)
            copy->m_selectedImage = twin;
    }
    return copy;
}

void ImagesModel::setItem(QObject* item)
{
    if (!item)
        return;
    QQmlContext* context = QQmlEngine::contextForObject(item);
    if (context && context->engine())
        initProvider(*context->engine());
}

void ImagesModel::initProvider(QQmlEngine& engine)
{
    // An engine takes ownership of what it is given: each engine gets its own
    // provider, once, all reading the one table under the one identifier.
    for (const QPointer<QQmlEngine>& known : qAsConst(m_engines)) {
        if (known == &engine)
            return;
    }
    m_engines.removeAll(QPointer<QQmlEngine>());
    m_engines.append(&engine);
    // The first engine gets the provider built in the constructor, later ones a new one over the
    // same table.
    ImageProvider* provider = m_provider ? m_provider.release() : new ImageProvider(m_providerIdentifier, m_table);
    engine.addImageProvider(m_providerIdentifier, provider);
}

bool ImagesModel::initProvider()
{
    QQmlContext* context = QQmlEngine::contextForObject(this);
    if (!context || !context->engine())
        return false;
    initProvider(*context->engine());
    return true;
}

} // namespace Images
