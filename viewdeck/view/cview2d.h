#pragma once
// The view object of a 2D tile: pictures added under their file names, and
// their placement, display settings, calibration and warp key points.

#include "view/cview.h"
#include "simagefileinfo.h"
#include "soverlayinfo.h"
#include "viewdeckenums.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QTransform>
#include <QVector2D>
#include <QVector>

namespace Images {
class Image;
}

namespace viewdeck {

class CViewController2D;

class VIEWDECK_EXPORT CView2D : public CView
{
    Q_OBJECT
public:
    // 0: the pictures follow the automatic fit; 1 (or other): the user placed them.
    enum EFillMode { FitToTile = 0, KeepTransform = 1 };

    enum ECaptureOption { CaptureWithOverlays = 0, CaptureImageOnly = 1 };

    explicit CView2D(CTile* tile);

    // The view rendered off screen on white at its tile's size times scale; null without a 2D controller.
    QImage captureImage(ECaptureOption option, float scale);
    // The view for paper or an export file: laid out at one size whatever the
    // window (paperLayoutSize), times scale, so that its texts keep their size
    // on the page; translucent information boxes print opaque. Null without a
    // 2D controller.
    QImage capturePaperImage(ECaptureOption option, float scale);
    // The tile's shape fitted into a portrait A4 page's shape of 660 x 960.
    static QSize paperLayoutSize(const QSizeF& tile);

    void removeImage(const SImageFileInfo& imageInfo);
    void removeSelectedImage();
    void removeAllImage();
    QList<QString> getImages() const;
    QString getSelectedImage() const;
    void setSelectedImage(QString key);
    SImageFileInfo getImageFileInfo(QString key) const;
    bool getInitTagAppliedState(const QString& key) const;
    void setInitTagAppliedState(const QString& key, bool applied);
    EFillMode fillMode() const { return m_fillMode; }

    void transformImageToFit(QString key = QString());
    void resetTransform(QString key = QString());
    QSize getOriginalAnalysisImageSize() const { return m_originalAnalysisImageSize; }
    QSize getScaledAnalysisImageSize() const { return m_scaledAnalysisImageSize; }
    QPointF imageOffset(QString key = QString()) const;
    QSize imageSize(QString key = QString()) const;
    void cropImage(QTransform transform, QRect rect, QString key = QString());
    void cropImageAndTransformToFit(float rotation, float scaleX, float scaleY, QRect rect, float cropRotation,
                                    QString key = QString());

    void setBrightness(float value, QString key = QString());
    void setContrast(float value, QString key = QString());
    void setOpacity(float value, QString key = QString());
    void setRotation(float value, QString key = QString());
    void setScale(float value, QString key = QString());
    void setPos(QVector2D value, QString key = QString());
    void setFlipHorizontally(bool value, QString key = QString());
    void setFlipVertically(bool value, QString key = QString());
    void setInvert(bool value, QString key = QString());
    void setFilmEffect(bool value, QString key = QString());
    void setHighlight(bool value, QString key = QString());
    void setSharpening(bool value, QString key = QString());
    void setMaxSharpening(bool value, QString key = QString());
    // Pictures of a lower level are drawn beneath every picture of a higher
    // one (0 unless set); within a level the order of adding holds.
    void setStackLevel(int level, QString key = QString());
    int stackLevel(QString key = QString()) const;

    float brightness(QString key = QString()) const;
    float contrast(QString key = QString()) const;
    float opacity(QString key = QString()) const;
    float scale(QString key = QString()) const;
    // The picture's rotation, with its crop rotation when asked, in 0 .. 360.
    float rotation(QString key = QString(), bool withCropRotation = false) const;
    QVector2D pos(QString key = QString()) const;
    bool invert(QString key = QString()) const;
    bool filmEffect(QString key = QString()) const;
    bool sharpening(QString key = QString()) const;
    bool maxSharpening(QString key = QString()) const;

    float calValue(QString key = QString()) const;
    void setCalValue(float value, QString key = QString());
    void updateLabel(const QString& key);
    void setWarpKeypoints(QVector<QVector2D> points, QString key = QString());
    void setWarpOriginalKeypoints(QVector<QVector2D> points, QString key = QString());
    QVector<QVector2D> warpKeypoints(QString key = QString()) const;
    QVector<QVector2D> warpOriginalKeypoints(QString key = QString()) const;

    // Overlays by picture key (empty: the selected picture).
    void addOverlay(const SOverlayInfo& info, const QString& key = QString());
    void setOverlays(const QVector<SOverlayInfo>& infos, QString key = QString());
    QVector<SOverlayInfo> getOverlays(QString key = QString()) const;
    // The first namesake; a record with an empty name when none matches.
    SOverlayInfo getOverlay(QString name, QString key = QString()) const;
    void deleteOverlays(EOverlayType type, QString key = QString());
    void deleteOverlaysInType(EOverlayType type, QString name, QString key = QString());
    // The shown value text of the record's name takes its text, position and
    // look in place; false when none is shown (the caller adds the record).
    bool updateOverlay(const SOverlayInfo& info, const QString& key = QString());
    void setOverlaysVisible(EOverlayType type, bool visible, QString key = QString());
    void setOverlayInTypeEnabled(EOverlayType type, const QString& name, bool enable, const QString& key = QString(),
                                 bool matchName = false);
    void setOverlayItemEnable(bool enable, QString key = QString());
    void adjustOverlayPosition(EOverlayType type, QString key = QString());
    // Puts the patient information back 20 pixels below the tile's top left corner.
    void resetPatientInfoPos(QString key = QString());

    // Overlays of the selected picture.
    void addPreviewOverlay(const SOverlayInfo& info);
    // The shown landmark, line or arc of the record's name and kind takes
    // the record in place, as deleting and adding it would; false when it
    // cannot (the caller deletes and adds). Nothing is repainted.
    bool replacePreviewOverlay(const SOverlayInfo& info);
    void addLandmark(const SOverlayInfo& info, ELandmarkShape shape);
    void addLandmark(const QString& name, const QString& text, ELandmarkShape shape);
    void addLength(const QString& name);
    void addSpline(const QString& name, const QVector<QString>& pointNames, bool skeleton);
    void addSpline(const QString& name, bool skeleton);
    void cancelCreatingOverlay();
    void setCurrentEditingMemoText(const QString& text);
    void deleteOverlay(QString name);
    void deleteSelectedOverlay();
    void deleteLastOverlay();
    SOverlayInfo getSelectedOverlay() const;
    bool getOverlayVisible(QString name) const;
    void setOverlayVisible(QString name, bool visible);
    void setOverlayEnabled(QString name, bool enabled);
    void setOverlaySelected(QString name, bool selected);
    void repaintOverlay();
    void changeStyle(SOverlayStyleInfo style);
    void setLengthValue(QString name, QString text);
    void setLengthAutoUpdate(QString name, bool update);
    void setSplineKeypoints(QString name, QVector<QVector2D> points, QVector<QString> names);
    void setSplineKeypointPos(const QString& spline, const QString& point, const QVector2D& position);
    void setSplineSkeletonType(const QString& name, bool skeleton);
    void editCurrentSkeletonPoint(const QString& name, bool add);
    void inciseSpline(QString name, QVector2D a, QVector2D b);
    QVector<QVector2D> keypointsInIncisedSplineGroup(QString name, int group) const;
    void translateGroupInIncisedSpline(QString name, int group, QVector2D offset);
    void rotateGroupInIncisedSpline(QString name, int group, QVector2D centre, float angle);
    void setPolygonKeypoints(QString name, QVector<QVector2D> points);
    void translateLandmark(QString name, QVector2D offset);
    void translateSpline(QString name, QVector2D offset);
    void translateIncisedSpline(QString name, QVector2D offset);
    void rotateLandmark(QString name, QVector2D centre, float angle);
    void rotateSpline(QString name, QVector2D centre, float angle);
    void rotateIncisedSpline(QString name, QVector2D centre, float angle);

    // Drawing tools of the selected picture; they stay armed until switched off.
    void setLengthEnabled(bool enabled);
    void setMultiLengthEnabled(bool enabled);
    void setAngleEnabled(bool enabled);
    void setMemoEnabled(bool enabled);
    void setEllipseEnabled(bool enabled);
    void setRectangleEnabled(bool enabled);
    void setLineEnabled(bool enabled);
    void setFreeDrawEnabled(bool enabled);
    void setEraserOverlayEnabled(bool enabled);
    void setLandmarkRotateCursorEnable(bool enabled);

    // View aids.
    void setManipulatorEnabled(bool enabled);
    void setRubberbandEnabled(bool enabled);
    bool rubberbandEnabled() const;
    void setMagnifierEnabled(bool enabled);
    void setMagnifierViewerEnabled(bool enabled);
    void setMagnifierZoomEnhan(bool enhance);
    void setMagnifierZoomRatio(float ratio);
    void setMagnifierRadius(float radius);
    float magnifierRadius() const;
    void setGridSizeInMillimeter(float size);
    // The key as stored; an empty or unknown key changes nothing.
    void setMappedImage(QString key);

    // For overlays made from now on.
    void setDecimalPlaces(int places);
    void setScaleFactor(float factor);
    void setVisibleUnit(bool visible);
    void setMemoPreset(QStringList preset);
    void setDefaultLengthStyle(SOverlayStyleInfo style);
    void setDefaultMultiLengthStyle(SOverlayStyleInfo style);
    void setDefaultAngleStyle(SOverlayStyleInfo style);
    void setDefaultMemoStyle(SOverlayStyleInfo style);
    void setDefaultEllipseStyle(SOverlayStyleInfo style);
    void setDefaultRectangleStyle(SOverlayStyleInfo style);
    void setDefaultLineStyle(SOverlayStyleInfo style);
    void setDefaultFreeDrawStyle(SOverlayStyleInfo style);
    void setDefaultLandmarkStyle(SOverlayStyleInfo style);
    void setDefaultSplineStyle(SOverlayStyleInfo style);

    void setAllOverllayVisible(bool visible) override;
    bool getAllOverlayVisibleState() override;
    void toggleAllOverllayVisible() override;
    void setAllOverlayVisibleState(bool visible);

    // Points of the source picture in the target picture's pixels, through the scene.
    QVector<QVector2D> mapPointsToImage(QVector<QVector2D> points, QString sourceKey, QString targetKey);

public slots:
    void addImage(SImageFileInfo imageInfo, QImage image, EFillMode mode);
    void addImage(SImageFileInfo imageInfo, QImage image);
    void fillModeChanged(bool autoFit);

private:
    QImage capture(ECaptureOption option, float scale, const QSize& layout);
    CViewController2D* controller2D() const;
    Images::Image* targetImage(CViewController2D* controller, const QString& key) const;
    Images::Image* target(const QString& key) const;
    QString keyOf(Images::Image* image) const;
    SImageFileInfo recordFor(const QString& key) const;

    EFillMode m_fillMode = FitToTile;
    QHash<QString, Images::Image*> m_images;
    QHash<QString, bool> m_tagStates;
    QSize m_originalAnalysisImageSize = QSize(0, 0);
    QSize m_scaledAnalysisImageSize = QSize(0, 0);
};

} // namespace viewdeck
