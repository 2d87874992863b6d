/*
 * Feeds Qt 3D a texture from a local image file through a generator object. A new source makes the
 * texture image announce a change; Qt 3D then asks for a generator and runs it to get the pixels.
 * The generator holds just a copy of the path, so it never touches the node from the loader's
 * thread.
 */
#include "mesh/walledtexture.h"

#include "boundedpicture.h"

#include <Qt3DRender/QTextureImageData>
#include <Qt3DRender/QTextureImageDataGenerator>
#include <Qt3DRender/QTextureWrapMode>

namespace {

// Runs on Qt3D's loader thread: the helper decodes, the loader waits.
class CWalledTextureGenerator : public Qt3DRender::QTextureImageDataGenerator
{
public:
    explicit CWalledTextureGenerator(const QString& path) : m_path(path) {}

    Qt3DRender::QTextureImageDataPtr operator()() override
    {
        // An empty path, like a failed decode, yields a null pointer and so no image data.
        if (m_path.isEmpty())
            return {};
        QString failure;
        const QImage image = kalvora::decodePictureFileBehindWall(m_path, 0, &failure);
        if (image.isNull())
            return {};
        auto data = Qt3DRender::QTextureImageDataPtr::create();
        // The conversion matches the RGBA8 format set on the texture. mirrored() flips top to
        // bottom, as image rows start at the top and OpenGL texture rows at the bottom.
        data->setImage(image.convertToFormat(QImage::Format_RGBA8888).mirrored());
        return data;
    }
    // Lets Qt 3D recognise a generator for the same path as equal; functor_cast gives null for
    // another generator type.
    bool operator==(const Qt3DRender::QTextureImageDataGenerator& other) const override
    {
        const auto* same = Qt3DRender::functor_cast<CWalledTextureGenerator>(&other);
        return same && same->m_path == m_path;
    }
    QT3D_FUNCTOR(CWalledTextureGenerator)

private:
    QString m_path;
};

} // namespace

WalledTextureImage::WalledTextureImage(Qt3DCore::QNode* parent) : Qt3DRender::QAbstractTextureImage(parent) {}

void WalledTextureImage::setSource(const QUrl& source)
{
    if (source == m_source)
        return;
    m_source = source;
    // Without this call Qt 3D would keep using the generator of the previous source.
    notifyDataGeneratorChanged();
}

Qt3DRender::QTextureImageDataGeneratorPtr WalledTextureImage::dataGenerator() const
{
    // A URL that is not a local file becomes an empty path, so nothing is fetched over a network.
    return Qt3DRender::QTextureImageDataGeneratorPtr(
        new CWalledTextureGenerator(m_source.isLocalFile() ? m_source.toLocalFile() : QString()));
}

WalledTexture::WalledTexture(Qt3DCore::QNode* parent)
    : Qt3DRender::QTexture2D(parent)
    , m_image(new WalledTextureImage(this))
{
    // As TextureLoader sets them.
    setFormat(Qt3DRender::QAbstractTexture::RGBA8_UNorm);
    setMinificationFilter(Qt3DRender::QAbstractTexture::LinearMipMapLinear);
    setMagnificationFilter(Qt3DRender::QAbstractTexture::Linear);
    // The minification filter above samples between mipmap levels, so they have to be generated.
    setGenerateMipMaps(true);
    setMaximumAnisotropy(16.0f);
    wrapMode()->setX(Qt3DRender::QTextureWrapMode::Repeat);
    wrapMode()->setY(Qt3DRender::QTextureWrapMode::Repeat);
    addTextureImage(m_image);
}

void WalledTexture::setSource(const QUrl& source)
{
    if (source == m_image->source())
        return;
    m_image->setSource(source);
    emit sourceChanged(source);
}
