/*
 * Holds the state a 2D view binds to and passes on as signals what the scene reports. The property
 * setters compare, store and then emit, so a value written back unchanged ends there and raises no
 * second signal. Calibration is kept per picture in one map, and an entry goes together with a
 * connection that removes it when the picture is destroyed, so a new key has to pass through
 * trackCalibration. Tools follow the selection through a connection to the image model, which must
 * be made again when the model is replaced, as clone does.
 */
#include "controller/cviewcontroller2d.h"

#include "images/image.h"
#include "images/imagesmodel.h"
#include "overlays/overlayitem.h"
#include "overlays/overlaykinds.h"

namespace viewdeck {

namespace {

// Returns true when the value differed and was stored, which the setters use as their condition
// for emitting. Floats are compared exactly here, so even a tiny difference counts as a change.
template <class T> bool store(T* member, const T& value)
{
    if (*member == value)
        return false;
    *member = value;
    return true;
}

// Each value truncated toward zero.
QRect truncatedRect(float x, float y, float width, float height) { return QRect(int(x), int(y), int(width), int(height)); }

} // namespace

CViewController2D::CViewController2D()
    : CViewController2D(SImageFileInfo())
{
}

CViewController2D::CViewController2D(const SImageFileInfo& info)
    : CViewController(QStringLiteral("qrc:/view2d.qml"), info.strModality)
    , m_images(new Images::ImagesModel(this))
    , m_imageFileInfo(info)
{
    setShortcutRotateEnabled(false);
    followSelectedImage();
}

void CViewController2D::followSelectedImage()
{
    // The tool that is on draws on the picture selected now.
    connect(m_images, &Images::ImagesModel::selectedImageChanged, this, [this](Images::Image* image) {
        // A picture without an item is passed over; loadOverlays restarts the tools when its item
        // arrives.
        if (image && overlayItem(image))
            restartTools();
    });
}

CViewController2D::~CViewController2D() = default;

void CViewController2D::setup(QQuickItem*) {}

CViewController2D* CViewController2D::clone(QObject*) const
{
    auto* copy = new CViewController2D();
    // The constructor has already made a model. Deleting it also ends its selectedImageChanged
    // connection, so followSelectedImage is called once more for the cloned model.
    delete copy->m_images;
    copy->m_images = m_images->clone(copy);
    copy->followSelectedImage();
    copy->setBackgroundColor(backgroundColor());
    const QVector<Images::Image*> sources = m_images->images();
    const QVector<Images::Image*> targets = copy->m_images->images();
    // Pictures are paired by position, because the copy has Image objects of its own and the maps
    // are keyed by pointer.
    for (int r = 0; r < sources.size() && r < targets.size(); ++r) {
        const float factor = m_calibration.value(sources.at(r), 0.0f);
        copy->m_calibration.insert(targets.at(r), factor);
        copy->trackCalibration(targets.at(r));
    }
    if (m_cloneOption == CloneWithOverlays) {
        copy->shareInformationModels(*this);
        for (int r = 0; r < sources.size() && r < targets.size(); ++r) {
            // This copies the shared pointers, not the overlays: both controllers then refer to
            // the same overlay objects, and a change made through one shows in the other.
            copy->m_overlays.insert(targets.at(r), m_overlays.value(sources.at(r)));
            copy->m_overlayItems.insert(targets.at(r), overlayItem(sources.at(r)));
            copy->m_calibration.insert(targets.at(r), m_calibration.value(sources.at(r), 0.0f));
        }
        for (int i = 0; i < StyleCount; ++i)
            copy->m_defaultStyles[i] = m_defaultStyles[i];
        copy->m_decimalPlaces = m_decimalPlaces;
        copy->m_scaleFactor = m_scaleFactor;
        copy->m_visibleUnit = m_visibleUnit;
    }
    return copy;
}

float CViewController2D::millimetersToPixels(Images::Image* image)
{
    if (!image)
        return -1.0f;
    auto it = m_calibration.find(image);
    if (it == m_calibration.end()) {
        trackCalibration(image);
        // Recording -1 lets the next lookup find an entry, so the picture is not tracked a second
        // time.
        it = m_calibration.insert(image, -1.0f);
    }
    return it.value();
}

void CViewController2D::setMillimetersToPixels(Images::Image* image, float value)
{
    if (!image)
        return;
    // The comparison is relative: 0.1 to 0.1000005 is no change, 0.1 to 0.10001 is one. A picture
    // without an entry counts as 0, so its first non-zero value passes.
    if (qFuzzyCompare(m_calibration.value(image, 0.0f), value))
        return;
    // Has to be asked before the insert below, after which the key is there in any case.
    if (!m_calibration.contains(image))
        trackCalibration(image);
    m_calibration.insert(image, value);
    QList<Overlays::Overlay*> lengths;
    for (const QSharedPointer<Overlays::Overlay>& overlay : m_overlays.value(image))
        lengths << overlay.data();
    // The length a tool waits to draw on the image measures with it too.
    if (Overlays::OverlayItem* item = overlayItem(image))
        lengths << item->selectedOverlay();
    // The selected overlay may be null or already in the list. Casting null gives null, and a
    // second call just repeats the same value.
    for (Overlays::Overlay* overlay : lengths) {
        if (auto* single = qobject_cast<Overlays::SingleLengthOverlay*>(overlay))
            single->setMillimetersToPixels(value);
        else if (auto* multi = qobject_cast<Overlays::MultiLengthOverlay*>(overlay))
            multi->setMillimetersToPixels(value);
    }
    emit millimetersToPixelsChanged(value);
}

void CViewController2D::trackCalibration(Images::Image* image)
{
    // By the time destroyed is emitted the Image part is gone, so the pointer serves as a key and
    // is not dereferenced.
    connect(image, &QObject::destroyed, this, [this, image] { m_calibration.remove(image); });
}

void CViewController2D::setAutoFit(bool v) { if (store(&m_autoFit, v)) emit autoFitChanged(v); }
void CViewController2D::setManipulatorEnabled(bool v) { if (store(&m_manipulatorEnabled, v)) emit manipulatorEnabledChanged(v); }
void CViewController2D::setMagnifierEnabled(bool v) { if (store(&m_magnifierEnabled, v)) emit magnifierEnabledChanged(v); }
void CViewController2D::setMagnifierViewerEnabled(bool v) { if (store(&m_magnifierViewerEnabled, v)) emit magnifierViewerEnabledChanged(v); }
void CViewController2D::setMagnifierRadius(float v) { if (store(&m_magnifierRadius, v)) emit magnifierRadiusChanged(v); }
void CViewController2D::setManipulatorSize(int v) { if (store(&m_manipulatorSize, v)) emit manipulatorSizeChanged(v != 0); }
void CViewController2D::setRubberbandEnabled(bool v) { if (store(&m_rubberbandEnabled, v)) emit rubberbandEnabledChanged(v); }
void CViewController2D::setMappedImage(Images::Image* v)
{
    // A destroyed picture reads as null through the QPointer, so setting null after that emits
    // nothing.
    if (m_mappedImage.data() == v)
        return;
    m_mappedImage = v;
    emit mappedImageChanged(v);
}
void CViewController2D::setMappingFromImage(Images::Image* v)
{
    if (m_mappingFromImage.data() == v)
        return;
    m_mappingFromImage = v;
    emit mappingFromImageChanged(v);
}
void CViewController2D::setMappingToImage(Images::Image* v)
{
    if (m_mappingToImage.data() == v)
        return;
    m_mappingToImage = v;
    emit mappingToImageChanged(v);
}
void CViewController2D::setShortcutBrightnessEnabled(bool v) { if (store(&m_shortcutBrightnessEnabled, v)) emit shortcutBrightnessEnabledChanged(v); }
void CViewController2D::setShortcutContrastEnabled(bool v) { if (store(&m_shortcutContrastEnabled, v)) emit shortcutContrastEnabledChanged(v); }
void CViewController2D::setMagnifierZoomRatio(float v) { if (store(&m_magnifierZoomRatio, v)) emit magnifierZoomRatioChanged(v); }
void CViewController2D::setMagnifierZoomEnhan(bool v) { if (store(&m_magnifierZoomEnhan, v)) emit magnifierZoomEnhanChanged(v); }

void CViewController2D::setGridSizeInMillimeters(float size)
{
    if (qFuzzyCompare(m_gridSize, size))
        return;
    m_gridSize = size;
    emit gridSizeInMillimetersChanged(size);
}

void CViewController2D::setMappingPoints(const QVariant& points)
{
    // An empty list is stored without a signal. It also clears the way for a repeat: the same
    // points sent twice are reported once, but with an empty list in between they are reported
    // twice.
    if (!store(&m_mappingPoints, points))
        return;
    if (!points.toList().isEmpty())
        emit mappingPointsChanged(points);
}

void CViewController2D::setRubberbandRegion(float x, float y, float width, float height)
{
    const QRect rect = truncatedRect(x, y, width, height);
    // Tested after truncation: a width of 100.9 becomes 100 and is dropped, 101.2 becomes 101 and
    // passes. Negative sizes are dropped too.
    if (rect.isValid() && rect.width() > 100 && rect.height() > 100)
        emit rubberbandRegionSelected(rect);
}

void CViewController2D::setImageMappedRegion(float x, float y, float width, float height)
{
    emit imageMappedRegionSelected(truncatedRect(x, y, width, height));
}

void CViewController2D::setPanningDist(float dx, float dy) { emit selectedImageMoved(QVector2D(dx, dy)); }

void CViewController2D::setZoomingDelta(float delta) { emit selectedImageZoomed(delta); }

void CViewController2D::setRotateDelta(float delta) { emit selectedImageRotated(delta); }

void CViewController2D::setMappedPoints(QVariant points) { emit pointsMappingFinished(points); }

void CViewController2D::updateBrightness(Images::Image* image, float ratio)
{
    if (!image)
        return;
    // Works from the current brightness, so successive calls add up. From 0.2 a ratio of 0.4 gives
    // 0.4; a ratio of 1 would give 0.7 and is held at 0.5.
    const float value = qBound(-0.5f, float(image->brightness()) + 0.5f * ratio, 0.5f);
    image->setBrightness(value);
    emit imageBrightnessChanged(value);
}

void CViewController2D::updateContrast(Images::Image* image, float ratio)
{
    if (!image)
        return;
    // Same step as for brightness, around 1: a contrast of 1.0 with a ratio of -0.6 becomes 0.7.
    const float value = qBound(0.5f, float(image->contrast()) + 0.5f * ratio, 1.5f);
    image->setContrast(value);
    emit imageContrastChanged(value);
}

void CViewController2D::setMagnifierViewerMoved(float x, float y, float width, float height)
{
    emit magnifierViewerMoved(truncatedRect(x, y, width, height));
}

} // namespace viewdeck
