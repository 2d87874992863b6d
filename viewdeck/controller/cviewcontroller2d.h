#pragma once
// The controller of a 2D image view: its pictures, their calibration, the
// tool and option state the scene binds to, and the scene's reports turned
// into signals.

#include "controller/cviewcontroller.h"
#include "images/image.h"
#include "images/imagesmodel.h"
#include "simagefileinfo.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <QVector2D>

namespace viewdeck {

class VIEWDECK_EXPORT CViewController2D : public CViewController
{
    Q_OBJECT
    Q_PROPERTY(Images::ImagesModel* images READ images CONSTANT)
    Q_PROPERTY(bool autoFit READ autoFit WRITE setAutoFit NOTIFY autoFitChanged)
    Q_PROPERTY(bool manipulatorEnabled READ manipulatorEnabled WRITE setManipulatorEnabled NOTIFY manipulatorEnabledChanged)
    Q_PROPERTY(bool magnifierEnabled READ magnifierEnabled WRITE setMagnifierEnabled NOTIFY magnifierEnabledChanged)
    Q_PROPERTY(bool magnifierViewerEnabled READ magnifierViewerEnabled WRITE setMagnifierViewerEnabled NOTIFY magnifierViewerEnabledChanged)
    Q_PROPERTY(float magnifierRadius READ magnifierRadius WRITE setMagnifierRadius NOTIFY magnifierRadiusChanged)
    Q_PROPERTY(int manipulatorSize READ manipulatorSize WRITE setManipulatorSize NOTIFY manipulatorSizeChanged)
    Q_PROPERTY(bool rubberbandEnabled READ rubberbandEnabled WRITE setRubberbandEnabled NOTIFY rubberbandEnabledChanged)
    Q_PROPERTY(float gridSizeInMillimeters READ gridSizeInMillimeters WRITE setGridSizeInMillimeters NOTIFY gridSizeInMillimetersChanged)
    Q_PROPERTY(Images::Image* mappedImage READ mappedImage WRITE setMappedImage NOTIFY mappedImageChanged)
    Q_PROPERTY(Images::Image* mappingFromImage READ mappingFromImage WRITE setMappingFromImage NOTIFY mappingFromImageChanged)
    Q_PROPERTY(Images::Image* mappingToImage READ mappingToImage WRITE setMappingToImage NOTIFY mappingToImageChanged)
    Q_PROPERTY(QVariant mappingPoints READ mappingPoints WRITE setMappingPoints NOTIFY mappingPointsChanged)
    Q_PROPERTY(bool shortcutBrightnessEnabled READ shortcutBrightnessEnabled WRITE setShortcutBrightnessEnabled NOTIFY shortcutBrightnessEnabledChanged)
    Q_PROPERTY(bool shortcutContrastEnabled READ shortcutContrastEnabled WRITE setShortcutContrastEnabled NOTIFY shortcutContrastEnabledChanged)
    Q_PROPERTY(float magnifierZoomRatio READ magnifierZoomRatio WRITE setMagnifierZoomRatio NOTIFY magnifierZoomRatioChanged)
    Q_PROPERTY(bool magnifierZoomEnhan READ magnifierZoomEnhan WRITE setMagnifierZoomEnhan NOTIFY magnifierZoomEnhanChanged)

public:
    CViewController2D();
    explicit CViewController2D(const SImageFileInfo& info);
    ~CViewController2D() override;

    SImageFileInfo imageFileInfo() const { return m_imageFileInfo; }
    Images::ImagesModel* images() const { return m_images; }

    void setDecimalPlaces(int places) { m_decimalPlaces = places; }
    int decimalPlaces() const { return m_decimalPlaces; }
    void setScaleFactor(float factor) { m_scaleFactor = factor; }
    float scaleFactor() const { return m_scaleFactor; }
    void setVisibleUnit(bool visible) { m_visibleUnit = visible; }
    bool visibleUnit() const { return m_visibleUnit; }
    void setAllOverlayVisibleState(bool visible) { m_allOverlaysVisible = visible; }
    bool getAllOverlayVisibleState() const { return m_allOverlaysVisible; }

    // Millimetres per image pixel; -1 (recorded) for a picture never calibrated.
    Q_INVOKABLE float millimetersToPixels(Images::Image* image);
    void setMillimetersToPixels(Images::Image* image, float value);

    bool autoFit() const { return m_autoFit; }
    bool manipulatorEnabled() const { return m_manipulatorEnabled; }
    bool magnifierEnabled() const { return m_magnifierEnabled; }
    bool magnifierViewerEnabled() const { return m_magnifierViewerEnabled; }
    float magnifierRadius() const { return m_magnifierRadius; }
    int manipulatorSize() const { return m_manipulatorSize; }
    bool rubberbandEnabled() const { return m_rubberbandEnabled; }
    float gridSizeInMillimeters() const { return m_gridSize; }
    Images::Image* mappedImage() const { return m_mappedImage.data(); }
    Images::Image* mappingFromImage() const { return m_mappingFromImage.data(); }
    Images::Image* mappingToImage() const { return m_mappingToImage.data(); }
    QVariant mappingPoints() const { return m_mappingPoints; }
    bool shortcutBrightnessEnabled() const { return m_shortcutBrightnessEnabled; }
    bool shortcutContrastEnabled() const { return m_shortcutContrastEnabled; }
    float magnifierZoomRatio() const { return m_magnifierZoomRatio; }
    bool magnifierZoomEnhan() const { return m_magnifierZoomEnhan; }

    void setAutoFit(bool autoFit);
    void setManipulatorEnabled(bool enabled);
    void setMagnifierEnabled(bool enabled);
    void setMagnifierViewerEnabled(bool enabled);
    void setMagnifierRadius(float radius);
    void setManipulatorSize(int size);
    void setRubberbandEnabled(bool enabled);
    void setGridSizeInMillimeters(float size);
    void setMappedImage(Images::Image* image);
    void setMappingFromImage(Images::Image* image);
    void setMappingToImage(Images::Image* image);
    // Stores a different value; the scene answers within this call when the list is not empty.
    void setMappingPoints(const QVariant& points);
    void setShortcutBrightnessEnabled(bool enabled);
    void setShortcutContrastEnabled(bool enabled);
    void setMagnifierZoomRatio(float ratio);
    void setMagnifierZoomEnhan(bool enhance);

    Q_INVOKABLE void setRubberbandRegion(float x, float y, float width, float height);
    Q_INVOKABLE void setPanningDist(float dx, float dy);
    Q_INVOKABLE void setZoomingDelta(float delta);
    Q_INVOKABLE void setRotateDelta(float delta);
    Q_INVOKABLE void setMappedPoints(QVariant points);
    // Brightness by a horizontal, contrast by a vertical drag, as a fraction of the view.
    Q_INVOKABLE void updateBrightness(Images::Image* image, float ratio);
    Q_INVOKABLE void updateContrast(Images::Image* image, float ratio);
    Q_INVOKABLE void setMagnifierViewerMoved(float x, float y, float width, float height);

public slots:
    void setImageMappedRegion(float x, float y, float width, float height);

signals:
    void manipulatorEnabledChanged(bool enabled);
    void manipulatorSizeChanged(bool visible);
    void magnifierEnabledChanged(bool enabled);
    void magnifierViewerEnabledChanged(bool enabled);
    void magnifierZoomRatioChanged(float ratio);
    void magnifierZoomEnhanChanged(bool enhance);
    void magnifierRadiusChanged(float radius);
    void rubberbandEnabledChanged(bool enabled);
    void rubberbandRegionSelected(QRect rect);
    void imageMappedRegionSelected(QRect rect);
    void mappedImageChanged(Images::Image* image);
    void millimetersToPixelsChanged(float value);
    void gridSizeInMillimetersChanged(float size);
    void titleChanged(QString title);
    void autoFitChanged(bool autoFit);
    void selectedImageMoved(QVector2D offset);
    void selectedImageZoomed(float delta);
    void selectedImageRotated(float delta);
    void mappingFromImageChanged(Images::Image* image);
    void mappingToImageChanged(Images::Image* image);
    void mappingPointsChanged(QVariant points);
    void pointsMappingFinished(QVariant points);
    void shortcutBrightnessEnabledChanged(bool enabled);
    void shortcutContrastEnabledChanged(bool enabled);
    void imageBrightnessChanged(float fValue);
    void imageContrastChanged(float fValue);
    void magnifierViewerMoved(QRect rect);

protected:
    void setup(QQuickItem* rootItem) override;

private:
    // A picture's calibration entry goes with the picture, so a later picture
    // at the same address never inherits it.
    void trackCalibration(Images::Image* image);

    QHash<Images::Image*, float> m_calibration;
    Images::ImagesModel* m_images;
    SImageFileInfo m_imageFileInfo;
    float m_gridSize = -1.0f;
    // Pictures may leave the model at any time: guarded.
    QPointer<Images::Image> m_mappingFromImage;
    QPointer<Images::Image> m_mappingToImage;
    QVariant m_mappingPoints = QVariantList();
    bool m_autoFit = true;
    bool m_manipulatorEnabled = false;
    bool m_magnifierEnabled = false;
    bool m_magnifierViewerEnabled = false;
    bool m_magnifierZoomEnhan = false;
    float m_magnifierZoomRatio = 1.1f;
    int m_manipulatorSize = 300;
    bool m_rubberbandEnabled = false;
    float m_magnifierRadius = 150.0f;
    bool m_allOverlaysVisible = true;
    bool m_shortcutBrightnessEnabled = true;
    bool m_shortcutContrastEnabled = true;
    int m_decimalPlaces = 1;
    float m_scaleFactor = 1.0f;
    bool m_visibleUnit = true;
    QPointer<Images::Image> m_mappedImage;
};

} // namespace viewdeck
