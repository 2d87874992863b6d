#pragma once
// A 3D photo's texture as Qt3D is given it: the file is decoded behind the
// decode wall (the helper, under its limits of memory and time) and handed
// on as pixels, as TextureLoader would show it (mirrored, mipmapped,
// repeated). A texture the wall refuses leaves the mesh without one.

#include <Qt3DRender/QAbstractTextureImage>
#include <Qt3DRender/QTexture>
#include <QUrl>

class WalledTextureImage : public Qt3DRender::QAbstractTextureImage
{
    Q_OBJECT
public:
    explicit WalledTextureImage(Qt3DCore::QNode* parent = nullptr);
    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);

protected:
    Qt3DRender::QTextureImageDataGeneratorPtr dataGenerator() const override;

private:
    QUrl m_source;
};

class WalledTexture : public Qt3DRender::QTexture2D
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
public:
    explicit WalledTexture(Qt3DCore::QNode* parent = nullptr);
    QUrl source() const { return m_image->source(); }
    void setSource(const QUrl& source);

signals:
    void sourceChanged(const QUrl& source);

private:
    WalledTextureImage* m_image = nullptr;
};
