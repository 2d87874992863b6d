/*
 * Joins the scene, which uses the properties and invokable methods, to the code that supplies
 * pictures and overlay records and listens to the signals. Three hashes keyed by picture pointer
 * hold the state of each picture: its calibration, the item that shows its overlays, and the
 * overlays themselves. An overlay list can be filled before the picture has an item; loadOverlays
 * hands it over when the item is there, and updateOverlays takes the item's list back after a
 * change. Calls that find an overlay by name alone work on the selected picture.
 */
#pragma once
// The controller of a 2D image view: its pictures, their calibration, the
// tool and option state the scene binds to, and the scene's reports turned
// into signals.

#include "controller/cviewcontroller.h"
#include "images/image.h"
#include "images/imagesmodel.h"
#include "overlays/overlay.h"
#include "simagefileinfo.h"
#include "soverlayinfo.h"
#include "viewdeckenums.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>
#include <QVector2D>

namespace Overlays {
// Declared only, as pointers are enough here; the source files include the full type.
class OverlayItem;
}

namespace viewdeck {

// Owns its image model as a QObject child and shares the overlays with the items through
// QSharedPointer. The items are not owned: they are held by QPointer and read as null once
// destroyed.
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
    // CloneImagesOnly still copies the calibration and background colour with the pictures.
    // CloneWithOverlays adds the overlay lists, the items, the default styles and the number
    // format of lengths.
    enum ECloneOption { CloneImagesOnly = 0, CloneWithOverlays = 1 };
    using OverlayList = QVector<QSharedPointer<Overlays::Overlay>>;

    CViewController2D();
    explicit CViewController2D(const SImageFileInfo& info);
    ~CViewController2D() override;

    // A disposable copy for one off-screen rendering; the caller deletes it.
    CViewController2D* clone(QObject* parent) const override;

    SImageFileInfo imageFileInfo() const { return m_imageFileInfo; }
    Images::ImagesModel* images() const { return m_images; }

    // Stored only. Lengths and angles made later take it through applyLengthSettings; those
    // already on a picture keep what they have.
    void setDecimalPlaces(int places) { m_decimalPlaces = places; }
    int decimalPlaces() const { return m_decimalPlaces; }
    // Goes to single and multi lengths, not to angles.
    void setScaleFactor(float factor) { m_scaleFactor = factor; }
    float scaleFactor() const { return m_scaleFactor; }
    void setVisibleUnit(bool visible) { m_visibleUnit = visible; }
    bool visibleUnit() const { return m_visibleUnit; }
    // Sets the flag and shows or hides nothing. setOverlaysVisible with OverlayAll changes the
    // item, and updates this flag when the model holds exactly one picture.
    void setAllOverlayVisibleState(bool visible) { m_allOverlaysVisible = visible; }
    bool getAllOverlayVisibleState() const { return m_allOverlaysVisible; }

    // Millimetres per image pixel; -1 (recorded) for a picture never calibrated.
    Q_INVOKABLE float millimetersToPixels(Images::Image* image);
    // Also passes the value to the lengths already on the picture and to the selected one that is
    // being drawn. A null picture or a practically equal value is ignored.
    void setMillimetersToPixels(Images::Image* image, float value);

    // Default looks of the interactively drawn kinds.
    void setDefaultLengthStyle(SOverlayStyleInfo style);
    // Like the other default setters, converts the style once and keeps the result for later use;
    // overlays that exist are not restyled.
    void setDefaultMultiLengthStyle(SOverlayStyleInfo style);
    void setDefaultAngleStyle(SOverlayStyleInfo style);
    void setDefaultMemoStyle(SOverlayStyleInfo style);
    void setDefaultEllipseStyle(SOverlayStyleInfo style);
    // Applied by addSpline, as splines have no entry in ETool.
    void setDefaultSplineStyle(SOverlayStyleInfo style);
    void setDefaultRectangleStyle(SOverlayStyleInfo style);
    void setDefaultLineStyle(SOverlayStyleInfo style);
    // Applied by the addLandmark that takes a name. A landmark built from a record gets its look
    // from that record and the fixed landmark colours.
    void setDefaultLandmarkStyle(SOverlayStyleInfo style);
    void setDefaultFreeDrawStyle(SOverlayStyleInfo style);
    void setDefaultSimpleLineStyle(SOverlayStyleInfo style);
    void setDefaultSimpleArcStyle(SOverlayStyleInfo style);
    void setDefaultSimpleTextStyle(SOverlayStyleInfo style);
    // Restyles the selected overlay of the selected picture.
    void changeStyle(SOverlayStyleInfo style);

    // Tools stay armed until switched off.
    void setLengthEnabled(bool enabled);
    // Can be switched on, like the length, angle, memo and ellipse tools, while the selected
    // picture has no item yet; drawing then starts from loadOverlays.
    void setMultiLengthEnabled(bool enabled);
    void setAngleEnabled(bool enabled);
    void setMemoEnabled(bool enabled);
    void setEllipseEnabled(bool enabled);
    // Ignored, like the line and free draw tools, while the selected picture has no item.
    void setRectangleEnabled(bool enabled);
    void setLineEnabled(bool enabled);
    void setFreeDrawEnabled(bool enabled);
    // Leaves the tool flags alone, so a tool that is on starts again with the next restartTools.
    void cancelCreatingOverlay();
    // The text of the memo being edited on the selected picture.
    void setCurrentEditingMemoText(const QString& text);
    void setEraserOverlayEnabled(bool enabled);
    void setLandmarkRotateCursorEnable(bool enabled);
    void setMemoPreset(QStringList preset) { m_memoPreset = preset; }
    // Starts one length under this name without switching the length tool on.
    void addLength(QString name);
    // Placed by the next click.
    void addLandmark(QString name, QString text, ELandmarkShape shape);
    void addSpline(QString name, QVector<QString> pointNames, bool skeleton);

    // Replaces the whole list of the picture. Records that cannot be converted are left out, so
    // the list may end up shorter than the records.
    void setOverlays(Images::Image* image, const QVector<SOverlayInfo>& records);
    QVector<SOverlayInfo> overlays(Images::Image* image);
    // Null when the record does not fit or the picture is not shown yet.
    Overlays::Overlay* addOverlay(SOverlayInfo record, Images::Image* image);
    // Works on the selected picture and gives its item this one overlay, where addOverlay gives
    // the whole list. Null without an item or when the record does not fit. The overlay belongs to
    // the shared list, so the caller must not delete the result.
    Overlays::Overlay* addPreviewOverlay(SOverlayInfo record);
    // The picture's value text of the record's name takes its text, position
    // and look in place; false when there is none to take them (only plain
    // value texts are changed so).
    bool updateOverlay(Images::Image* image, const SOverlayInfo& record);
    // The selected picture's one overlay of the record's name and kind (a
    // landmark, line or arc) takes the record's geometry, text and look and
    // goes last, as deleting it and adding the record would leave the
    // picture, without a new painter; false when it cannot.
    bool replacePreviewOverlay(const SOverlayInfo& record);
    void addLandmark(SOverlayInfo record, ELandmarkShape shape);
    // Type -1 when nothing is selected.
    SOverlayInfo getSelectedOverlay();

    void deleteOverlay(QString name);
    void deleteSelectedOverlay();
    void deleteLastOverlay();
    void setOverlayVisible(QString name, bool visible);
    // Also false when the selected picture has no item.
    bool getOverlayVisible(QString name);
    void setOverlayEnabled(QString name, bool enabled);
    void setOverlaySelected(QString name, bool selected);
    void repaintOverlay();
    void setLengthValue(QString name, QString text);
    void setLengthAutoUpdate(QString name, bool update);
    void setSplineKeypoints(QString name, QVector<QVector2D> points, QVector<QString> names);
    void setSplineKeypointPos(const QString& spline, const QString& point, const QVector2D& position);
    void setSplineSkeletonType(const QString& name, bool skeleton);
    void editCurrentSkeletonPoint(const QString& name, bool add);
    void inciseSpline(QString name, QVector2D a, QVector2D b);
    // Gives positions, not indexes; empty when the name does not lead to an incised spline.
    QVector<QVector2D> keypointsInIncisedSplineGroup(QString name, int group);
    void translateGroupInIncisedSpline(QString name, int group, QVector2D offset);
    void rotateGroupInIncisedSpline(QString name, int group, QVector2D centre, float angle);
    // Moves landmarks and splines. Another type changes no overlay and just repaints.
    void translateOverlay(EOverlayType type, QString name, QVector2D offset);
    void rotateOverlay(EOverlayType type, QString name, QVector2D centre, float angle);
    void setPolygonKeypoints(QString name, QVector<QVector2D> points);

    // The name counts only when matchName is true, as it does for setOverlayInTypeEnable.
    void deleteOverlays(Images::Image* image, EOverlayType type, QString name, bool matchName);
    // Works on the overlays themselves and so needs no item, unlike setOverlaysVisible.
    void setOverlayInTypeEnable(Images::Image* image, EOverlayType type, bool enable, const QString& name, bool matchName);
    void setOverlaysVisible(Images::Image* image, EOverlayType type, bool visible);
    void setOverlayItemEnable(Images::Image* image, bool enabled);
    void resetPatientInfoPos(Images::Image* image, QVector2D position);
    void adjustOverlayPosition(Images::Image* image, EOverlayType type);

    // Null for a picture that has no item and for one whose item has been destroyed.
    Overlays::OverlayItem* overlayItem(Images::Image* image) const;
    void setCloneOption(ECloneOption option) { m_cloneOption = option; }
    bool cloneOption() const { return m_cloneOption != CloneImagesOnly; }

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
    // This and the next two calls store nothing; each value goes straight out in a signal.
    Q_INVOKABLE void setPanningDist(float dx, float dy);
    Q_INVOKABLE void setZoomingDelta(float delta);
    Q_INVOKABLE void setRotateDelta(float delta);
    // The scene's answer to mappingPointsChanged, sent on as pointsMappingFinished.
    Q_INVOKABLE void setMappedPoints(QVariant points);
    // Brightness by a horizontal, contrast by a vertical drag, as a fraction of the view.
    Q_INVOKABLE void updateBrightness(Images::Image* image, float ratio);
    Q_INVOKABLE void updateContrast(Images::Image* image, float ratio);
    Q_INVOKABLE void setMagnifierViewerMoved(float x, float y, float width, float height);

public slots:
    // The item changed its overlays.
    void updateOverlays(Images::Image* image, Overlays::OverlayItem* item);
    // An image layer's item is complete.
    void loadOverlays(Images::Image* image, Overlays::OverlayItem* item);
    void setImageMappedRegion(float x, float y, float width, float height);

signals:
    void manipulatorEnabledChanged(bool enabled);
    // Carries whether the size is non-zero; the size itself is read from the property.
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
    // Carries the value without the picture it belongs to.
    void millimetersToPixelsChanged(float value);
    void gridSizeInMillimetersChanged(float size);
    void titleChanged(QString title);
    void autoFitChanged(bool autoFit);
    // Sent before a tool that is on starts its next overlay.
    void overlayCreated(viewdeck::SOverlayInfo overlayInfo);
    void overlayCreatingCanceled();
    void requestOverlayContextMenu(viewdeck::SOverlayInfo overlayInfo, QVector2D pos);
    void splineKeypointAdded(QVector2D pos, QString strName);
    void splineKeypointMoved(QVector2D pos, QString strName);
    void splineKeypointSelected(QString strLandmark, QString strPtName, bool bDeleted);
    void splineDragged(QString strLandmark);
    // The record has type -1 when the item reports no overlay; the same holds for
    // hoveredOverlayChanged.
    void selectedOverlayChanged(viewdeck::SOverlayInfo overlayInfo);
    void hoveredOverlayChanged(viewdeck::SOverlayInfo overlayInfo, QVector2D globalPos);
    void landmarkDragged(Qt::MouseButton btn, QVector2D pos, QString strName, QSizeF size);
    void landmarkDraggingFinished(Qt::MouseButton btn, QVector2D pos, QString strName, QSizeF size);
    void landmarkDraggedNotChangePos(Qt::MouseButton btn, QVector2D pos, QString strName);
    void selectedImageMoved(QVector2D offset);
    void selectedImageZoomed(float delta);
    void selectedImageRotated(float delta);
    void mappingFromImageChanged(Images::Image* image);
    void mappingToImageChanged(Images::Image* image);
    // Not sent when the list is emptied.
    void mappingPointsChanged(QVariant points);
    void pointsMappingFinished(QVariant points);
    void shortcutBrightnessEnabledChanged(bool enabled);
    void shortcutContrastEnabledChanged(bool enabled);
    // The value after bounding, as it was set on the picture.
    void imageBrightnessChanged(float fValue);
    void imageContrastChanged(float fValue);
    void overlaysUnderCursor(QStringList strlNames);
    void landmarksUnderCursor(QStringList strlNames, QPoint globalPos);
    void requestShowContextMenu(QString strName, QString strEvent, QPoint globalPos);
    void creatingLandmarkMoving(QVector2D pt, QString ptName);
    void magnifierViewerMoved(QRect rect);

protected:
    void setup(QQuickItem* rootItem) override;

private:
    using Styles = Overlays::Overlay::Styles;
    // Indexes m_defaultStyles. StyleCount gives the array its length and ends the loop in clone,
    // so it must stay last.
    enum EDefaultStyle {
        StyleLength, StyleMultiLength, StyleAngle, StyleMemo, StyleEllipse, StyleSpline, StyleRectangle,
        StyleLine, StyleLandmark, StyleFreeDraw, StyleSimpleLine, StyleSimpleArc, StyleSimpleText, StyleCount
    };
    // Indexes m_tools, with ToolCount last as its length. A new tool also needs a case in
    // startCreating and a place in the order of restartTools.
    enum ETool { ToolLength, ToolMultiLength, ToolAngle, ToolMemo, ToolEllipse, ToolRectangle, ToolLine, ToolFreeDraw, ToolCount };

public:
    // Record and overlay conversion; exported for the tests of the view library.
    Overlays::Overlay* convertOverlayInfoToOverlay(SOverlayInfo& record);
    SOverlayInfo convertOverlayToOverlayInfo(Overlays::Overlay* overlay);
    Styles getOverlayStyle(SOverlayStyleInfo style) const;
    // Overwrites the whole of info, not just the fields it has values for.
    void getStyleInfo(Styles styles, SOverlayStyleInfo& info) const;
    static QColor combineColor(float alpha, const QString& colorName);

private:
    Overlays::OverlayItem* selectedItem() const;
    Overlays::Overlay* namedOverlay(const QString& name) const;
    // With needsItem the call is dropped, flag included, when the selected picture has no item.
    void setTool(ETool tool, bool enabled, bool needsItem);
    void startCreating(ETool tool, const QString& name = QString());
    void restartTools();
    void followSelectedImage();
    void applyLengthSettings(Overlays::Overlay* overlay);
    void connectItem(Images::Image* image, Overlays::OverlayItem* item);
    // A picture's calibration entry goes with the picture, so a later picture
    // at the same address never inherits it.
    void trackCalibration(Images::Image* image);

    // An entry of -1 means the factor was asked for but not set.
    QHash<Images::Image*, float> m_calibration;
    QHash<Images::Image*, QPointer<Overlays::OverlayItem>> m_overlayItems;
    // The item's list is copied over this one on overlaysChanged, so a list edited here has to be
    // handed to the item as well.
    QHash<Images::Image*, OverlayList> m_overlays;
    // Set in the constructor; clone swaps it in the fresh copy before anything else uses that
    // copy.
    Images::ImagesModel* m_images;
    SImageFileInfo m_imageFileInfo;
    float m_gridSize = -1.0f;
    // Pictures may leave the model at any time: guarded.
    QPointer<Images::Image> m_mappingFromImage;
    QPointer<Images::Image> m_mappingToImage;
    // Starts as an empty list and not as an invalid QVariant, so setting an empty list first is no
    // change.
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
    // More than one may be on. The flags are not copied by clone, so restartTools starts nothing
    // in a fresh copy.
    bool m_tools[ToolCount] = {};
    QStringList m_memoPreset;
    Styles m_defaultStyles[StyleCount];
    ECloneOption m_cloneOption = CloneWithOverlays;
};

} // namespace viewdeck
