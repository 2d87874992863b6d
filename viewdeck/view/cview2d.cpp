/*
 * Manages the pictures of a 2D tile under string keys, normally their file names. The pictures
 * live in the 2D controller's image collection, while the view maps keys to them and keeps a tag
 * flag for each key. Nearly all calls first resolve a key through targetImage(), where an empty
 * key stands for the selected image, and do nothing or answer a neutral value if that fails.
 * Cropping builds a new picture and swaps it in under the old key, and fitting works only while
 * the fill mode is FitToTile.
 */
#include "view/cview2d.h"

#include "controller/cviewcontroller2d.h"
#include "controller/cviewtitle.h"
#include "view/ctile.h"

#include <QPointer>

#include <cmath>

namespace viewdeck {

namespace {
// IEEE remainder by 360, then into 0 .. 360.
float normalisedAngle(float angle)
{
    // std::remainder gives -180 to 180, so negative results are moved up by one turn: 450 becomes
    // 90, and 270 becomes -90 and then 270.
    float r = std::remainder(angle, 360.0f);
    if (r < 0)
        r += 360.0f;
    return r;
}
} // namespace

CView2D::CView2D(CTile* tile)
    : CView(tile, ViewType2D)
{
}

CViewController2D* CView2D::controller2D() const { return qobject_cast<CViewController2D*>(controller()); }

// A non-null result implies a non-null controller, because the controller is tested first. Callers
// such as calValue and updateLabel rely on this and check the image alone. An unknown key gives
// null and does not fall back to the selected image.
Images::Image* CView2D::targetImage(CViewController2D* controller, const QString& key) const
{
    if (!controller)
        return nullptr;
    if (key.isEmpty())
        return controller->images()->selectedImage();
    return m_images.value(key, nullptr);
}

Images::Image* CView2D::target(const QString& key) const { return targetImage(controller2D(), key); }

QString CView2D::keyOf(Images::Image* image) const
{
    if (!image)
        return QString();
    // The map leads from key to image, so the way back is a linear search. An image that was not
    // added through this view gives an empty key.
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
        if (it.value() == image)
            return it.key();
    }
    return QString();
}

SImageFileInfo CView2D::recordFor(const QString& key) const
{
    SImageFileInfo info;
    // The modality comes from the title, not from the image. When a crop is added again with this
    // record, addImage writes the title's own text back and the title stays as it was.
    info.strModality = title() ? title()->text() : QString();
    info.strFileName = key;
    return info;
}

void CView2D::addImage(SImageFileInfo imageInfo, QImage image) { addImage(imageInfo, image, FitToTile); }

void CView2D::addImage(SImageFileInfo imageInfo, QImage bitmap, EFillMode mode)
{
    CViewController2D* c = controller2D();
    if (!c)
        return;
    if (title())
        title()->setText(imageInfo.strModality);
    Images::Image* image = c->images()->addImage(bitmap);
    m_images.insert(imageInfo.strFileName, image);
    // A key that is already known keeps its tag state when another picture is added under it.
    if (!m_tagStates.contains(imageInfo.strFileName))
        m_tagStates.insert(imageInfo.strFileName, false);
    m_fillMode = mode;
    if (mode == FitToTile)
        transformImageToFit(QString());
}

void CView2D::removeImage(const SImageFileInfo& imageInfo)
{
    CViewController2D* c = controller2D();
    if (!c)
        return;
    Images::Image* image = m_images.value(imageInfo.strFileName, nullptr);
    if (!image)
        return;
    c->images()->remove(image);
    m_images.remove(imageInfo.strFileName);
    m_tagStates.remove(imageInfo.strFileName);
}

void CView2D::removeSelectedImage()
{
    CViewController2D* c = controller2D();
    if (!c)
        return;
    Images::Image* image = c->images()->selectedImage();
    // The maps are erased by key, so the key has to be found from the image. An image the view
    // does not know leaves the collection, and the maps stay untouched.
    const QString key = keyOf(image);
    c->images()->remove(image);
    if (!key.isEmpty()) {
        m_images.remove(key);
        m_tagStates.remove(key);
    }
}

void CView2D::removeAllImage()
{
    if (CViewController2D* c = controller2D()) {
        // Takes out only the pictures this view has registered; others in the controller's
        // collection stay.
        for (Images::Image* image : qAsConst(m_images))
            c->images()->remove(image);
    }
    // The maps are emptied even without a 2D controller, unlike in removeImage, which then changes
    // nothing.
    m_images.clear();
    m_tagStates.clear();
}

QList<QString> CView2D::getImages() const { return m_images.keys(); }

QString CView2D::getSelectedImage() const
{
    CViewController2D* c = controller2D();
    return c ? keyOf(c->images()->selectedImage()) : QString();
}

void CView2D::setSelectedImage(QString key)
{
    CViewController2D* c = controller2D();
    // An unknown or empty key leaves the current selection as it is.
    if (c && !key.isEmpty() && m_images.contains(key))
        c->images()->setSelectedImage(m_images.value(key));
}

SImageFileInfo CView2D::getImageFileInfo(QString key) const
{
    SImageFileInfo info;
    CViewController2D* c = controller2D();
    if (!c)
        return info;
    info.strModality = title() ? title()->text() : QString();
    // For an unknown key the record still carries the modality, but its file name stays empty.
    // Without a 2D controller both stay at their defaults.
    if (Images::Image* image = targetImage(c, key))
        info.strFileName = keyOf(image);
    return info;
}

bool CView2D::getInitTagAppliedState(const QString& key) const { return m_tagStates.value(key, false); }

void CView2D::setInitTagAppliedState(const QString& key, bool applied)
{
    // Only keys of added pictures have a flag, so a late call for a removed picture does not bring
    // its key back.
    if (m_tagStates.contains(key))
        m_tagStates.insert(key, applied);
}

// Changes the mode alone and moves no picture. After KeepTransform, transformImageToFit does
// nothing and imageOffset answers (0, 0).
void CView2D::fillModeChanged(bool autoFit) { m_fillMode = autoFit ? FitToTile : KeepTransform; }

void CView2D::transformImageToFit(QString key)
{
    CViewController2D* c = controller2D();
    Images::Image* image = targetImage(c, key);
    if (m_fillMode != FitToTile || !image)
        return;
    const int w = image->image().width();
    const int h = image->image().height();
    // A picture that did not decode has no size to fit.
    if (w <= 0 || h <= 0)
        return;
    m_originalAnalysisImageSize = QSize(w, h);
    const double W = layoutTile()->width();
    const double H = layoutTile()->height();
    // Puts the centre of the unscaled picture on the centre of the tile. For 800 x 600 in a 400 x
    // 300 tile the position is (200 - 400, 150 - 300) = (-200, -150).
    image->setPosition(QVector2D(float(W * 0.5) - float(w / 2), float(H * 0.5) - float(h / 2)));
    const float r = image->rotation();
    QSizeF turned(w, h);
    // A quarter turn swaps the sides that have to fit; at other angles the unturned size is used.
    // 800 x 600 in a 400 x 300 tile gets scale 0.5 upright, but turned by 90 degrees it measures
    // 600 x 800 and gets min(0.667, 0.375) = 0.375.
    if (int(r) % 90 == 0)
        turned = QTransform().rotate(r).mapRect(QRectF(0, 0, w, h)).size();
    float s = float(W / turned.width());
    const float sy = float(H / turned.height());
    if (s > sy)
        s = sy;
    // Holds the scaled sides of the unturned picture, so for the turned example it is 300 x 225.
    m_scaledAnalysisImageSize = QSize(int(w * s), int(h * s));
    image->setScale(s);
    c->setAutoFit(true);
}

void CView2D::resetTransform(QString key)
{
    CViewController2D* c = controller2D();
    if (!c)
        return;
    setPos(QVector2D(0, 0), key);
    // Leaves the picture at scale 0 until a fit gives it a real one; cropImageAndTransformToFit
    // calls transformImageToFit right afterwards.
    setScale(0, key);
    setRotation(0, key);
    // Needed for a following transformImageToFit, which returns at once in any other mode.
    m_fillMode = FitToTile;
    c->setAutoFit(true);
}

QPointF CView2D::imageOffset(QString key) const
{
    Images::Image* image = target(key);
    if (m_fillMode != FitToTile || !image)
        return QPointF(0, 0);
    const float s = image->scale();
    const float sw = s * image->image().width();
    const float sh = s * image->image().height();
    // The margin left and top of a centred picture, without regard to its rotation or stored
    // position. 800 x 600 at scale 0.25 covers 200 x 150, which in a 400 x 300 tile leaves (100,
    // 75).
    return QPointF(float((layoutTile()->width() - sw) * 0.5), float((layoutTile()->height() - sh) * 0.5));
}

QSize CView2D::imageSize(QString key) const
{
    Images::Image* image = target(key);
    return image ? image->image().size() : QSize();
}

void CView2D::cropImage(QTransform transform, QRect rect, QString key)
{
    Images::Image* image = target(key);
    if (!image)
        return;
    const QImage picture = image->image();
    const QImage turned = picture.transformed(transform, Qt::FastTransformation);
    // Turning changes the picture's bounds, so the rectangle is shifted by half the difference to
    // keep its place relative to the centre. 800 x 600 turned by 90 degrees is 600 x 800, giving
    // dx = -100 and dy = 100.
    const int dx = (turned.width() - picture.width()) / 2;
    const int dy = (turned.height() - picture.height()) / 2;
    const QImage cut = turned.copy(rect.translated(dx, dy));
    // The key must be found before removeImage, which erases the map entry that keyOf searches.
    const QString name = key.isEmpty() ? keyOf(image) : key;
    const SImageFileInfo record = recordFor(name);
    removeImage(record);
    // The crop is a new image under the old key. Its tag state starts at false again, and
    // adjustments such as brightness are not carried over here.
    addImage(record, cut, FitToTile);
}

void CView2D::cropImageAndTransformToFit(float rotation, float scaleX, float scaleY, QRect rect, float cropRotation,
                                         QString key)
{
    Images::Image* image = target(key);
    if (!image)
        return;
    // The sum may pass a full turn: 300 + 90 = 390 becomes 30.
    const float a = normalisedAngle(rotation + cropRotation);
    // QTransform applies the last added step first, so the picture is scaled along its own axes
    // and then turned.
    QImage turned = image->image().transformed(QTransform().rotate(a).scale(scaleX, scaleY), Qt::FastTransformation);
    // Limits the size of the crop. Rectangle and picture are halved together, so the rectangle
    // keeps covering the same part: 9000 x 6000 adds up to 15000, and one pass brings it to 4500 x
    // 3000.
    while (rect.width() + rect.height() > 10000) {
        rect = QRect(rect.x() / 2, rect.y() / 2, rect.width() / 2, rect.height() / 2);
        turned = turned.scaled(qRound(turned.width() * 0.5), qRound(turned.height() * 0.5), Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
    }
    // copy() fills whatever lies outside the picture with zero, which is transparent in a format
    // with alpha.
    const QImage cut = turned.convertToFormat(QImage::Format_ARGB32).copy(rect);
    const QString name = key.isEmpty() ? keyOf(image) : key;
    const SImageFileInfo record = recordFor(name);
    removeImage(record);
    addImage(record, cut, FitToTile);
    // The reset has to come before the fit, because it sets the scale to 0 and would otherwise
    // undo it.
    resetTransform(name);
    transformImageToFit(name);
    // Looked up again, since "image" still points to the picture that was just removed. The crop
    // angle is stored reversed, 30 as 330, and rotation() adds it on request.
    if (Images::Image* cropped = target(name))
        cropped->setCropRotation(normalisedAngle(-cropRotation));
}

void CView2D::setBrightness(float value, QString key)
{
    // Out-of-range values are clamped, not refused: 0.8 is stored as 0.5.
    if (Images::Image* image = target(key))
        image->setBrightness(qBound(-0.5f, value, 0.5f));
}

void CView2D::setContrast(float value, QString key)
{
    if (Images::Image* image = target(key))
        image->setContrast(qBound(0.5f, value, 1.5f));
}

void CView2D::setOpacity(float value, QString key)
{
    if (Images::Image* image = target(key))
        image->setOpacity(qBound(0.0f, value, 1.0f));
}

void CView2D::setRotation(float value, QString key)
{
    if (Images::Image* image = target(key))
        image->setRotation(qBound(0.0f, value, 360.0f));
}

void CView2D::setScale(float value, QString key)
{
    if (Images::Image* image = target(key))
        image->setScale(value);
}

void CView2D::setPos(QVector2D value, QString key)
{
    if (Images::Image* image = target(key))
        image->setPosition(value);
}

void CView2D::setFlipHorizontally(bool value, QString key)
{
    if (Images::Image* image = target(key))
        image->setMirroredHorizontally(value);
}

void CView2D::setFlipVertically(bool value, QString key)
{
    if (Images::Image* image = target(key))
        image->setMirroredVertically(value);
}

void CView2D::setInvert(bool value, QString key)
{
    if (Images::Image* image = target(key))
        image->setInverse(value);
}

void CView2D::setFilmEffect(bool value, QString key)
{
    if (Images::Image* image = target(key))
        image->setSepia(value);
}

void CView2D::setHighlight(bool value, QString key)
{
    if (Images::Image* image = target(key))
        image->setHighlight(value);
}

void CView2D::setStackLevel(int level, QString key)
{
    if (Images::Image* image = target(key))
        image->setStackLevel(level);
}

int CView2D::stackLevel(QString key) const
{
    const Images::Image* image = target(key);
    return image ? image->stackLevel() : 0;
}

void CView2D::setSharpening(bool value, QString key)
{
    if (Images::Image* image = target(key)) {
        image->setSharpening(1.0);
        // Normal and maximum sharpening share this one field, so switching either of them off also
        // ends the other.
        image->setSharpenKind(value ? Images::Image::Sharpen : Images::Image::NoSharpen);
    }
}

void CView2D::setMaxSharpening(bool value, QString key)
{
    if (Images::Image* image = target(key)) {
        image->setSharpening(1.0);
        image->setSharpenKind(value ? Images::Image::SharpenMax : Images::Image::NoSharpen);
    }
}

float CView2D::brightness(QString key) const
{
    Images::Image* image = target(key);
    return image ? float(image->brightness()) : 0.0f;
}

float CView2D::contrast(QString key) const
{
    Images::Image* image = target(key);
    return image ? float(image->contrast()) : 1.0f;
}

float CView2D::opacity(QString key) const
{
    Images::Image* image = target(key);
    return image ? image->opacity() : 1.0f;
}

float CView2D::scale(QString key) const
{
    Images::Image* image = target(key);
    // Without an image the getters answer the neutral value, here 1, so callers can calculate with
    // it.
    return image ? image->scale() : 1.0f;
}

float CView2D::rotation(QString key, bool withCropRotation) const
{
    Images::Image* image = target(key);
    if (!image)
        return 0.0f;
    return normalisedAngle(image->rotation() + (withCropRotation ? image->cropRotation() : 0.0f));
}

QVector2D CView2D::pos(QString key) const
{
    Images::Image* image = target(key);
    return image ? image->position() : QVector2D(0, 0);
}

bool CView2D::invert(QString key) const
{
    Images::Image* image = target(key);
    return image && image->inverse();
}

bool CView2D::filmEffect(QString key) const
{
    Images::Image* image = target(key);
    return image && image->sepia();
}

bool CView2D::sharpening(QString key) const
{
    Images::Image* image = target(key);
    return image && image->sharpenKind() == Images::Image::Sharpen;
}

bool CView2D::maxSharpening(QString key) const
{
    Images::Image* image = target(key);
    return image && image->sharpenKind() == Images::Image::SharpenMax;
}

float CView2D::calValue(QString key) const
{
    CViewController2D* c = controller2D();
    Images::Image* image = targetImage(c, key);
    // -1 tells callers that there is no image to ask about.
    return image ? c->millimetersToPixels(image) : -1.0f;
}

void CView2D::setCalValue(float value, QString key)
{
    CViewController2D* c = controller2D();
    if (Images::Image* image = targetImage(c, key))
        c->setMillimetersToPixels(image, value);
}

void CView2D::updateLabel(const QString& key)
{
    CViewController2D* c = controller2D();
    Images::Image* image = targetImage(c, key);
    if (!image)
        return;
    const float value = c->millimetersToPixels(image);
    // Moves the value a little and back, so that it really changes even where setting an equal
    // value would have no effect. The calibration ends up as it was.
    c->setMillimetersToPixels(image, value + 0.0001f);
    c->setMillimetersToPixels(image, value);
}

void CView2D::setWarpKeypoints(QVector<QVector2D> points, QString key)
{
    if (Images::Image* image = target(key))
        image->setKeypoints(points);
}

void CView2D::setWarpOriginalKeypoints(QVector<QVector2D> points, QString key)
{
    if (Images::Image* image = target(key))
        image->setOriginalKeypoints(points);
}

QVector<QVector2D> CView2D::warpKeypoints(QString key) const
{
    Images::Image* image = target(key);
    return image ? image->keypoints() : QVector<QVector2D>();
}

QVector<QVector2D> CView2D::warpOriginalKeypoints(QString key) const
{
    Images::Image* image = target(key);
    return image ? image->originalKeypoints() : QVector<QVector2D>();
}

QVector<QVector2D> CView2D::mapPointsToImage(QVector<QVector2D> points, QString sourceKey, QString targetKey)
{
    QVector<QVector2D> result;
    CViewController2D* c = controller2D();
    // An empty key does not mean the selected image here. A missing source is passed on as null,
    // while a missing target ends the call with an empty result.
    Images::Image* source = sourceKey.isEmpty() ? nullptr : m_images.value(sourceKey, nullptr);
    Images::Image* targetPicture = targetKey.isEmpty() ? nullptr : m_images.value(targetKey, nullptr);
    if (!c || !targetPicture)
        return result;
    // The lambda has to end its own connection, but the handle exists only once connect() has
    // returned, hence the shared holder.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(c, &CViewController2D::pointsMappingFinished, c, [c, connection, &result](const QVariant& mapped) {
        for (const QVariant& point : mapped.toList())
            result.append(point.canConvert<QVector2D>() ? point.value<QVector2D>() : QVector2D(0, 0));
        // Disconnected before the mapping is cleared, so that the resets below cannot call this
        // lambda again.
        QObject::disconnect(*connection);
        c->setMappingFromImage(nullptr);
        c->setMappingToImage(nullptr);
        c->setMappingPoints(QVariantList());
    });
    // Both images are set before the points, so the mapping has its source and target when the
    // points arrive.
    c->setMappingFromImage(source);
    c->setMappingToImage(targetPicture);
    QVariantList list;
    for (const QVector2D& point : points)
        list.append(QVariant::fromValue(point));
    c->setMappingPoints(list);
    // The lambda writes into the local "result", so the connection must not outlive this call.
    // Points therefore come back only if the signal fires while setMappingPoints runs; otherwise
    // the list is empty.
    QObject::disconnect(*connection);
    return result;
}

} // namespace viewdeck
