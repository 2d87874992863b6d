#pragma once
// The widget a plug-in puts into its workspace to show images: a Qt Quick
// widget showing the current layout's tiles, re-emitting every view event.

#include "viewdeck_global.h"
#include "viewdeckrecords.h"

#include <QImage>
#include <QPointer>
#include <QQuickWidget>
#include <QRect>
#include <QSizeF>
#include <QStringList>
#include <QVector2D>

namespace viewdeck {

class CLayout;
class CView;
class CView2D;
class CView3D;
class CViewVideo;

class VIEWDECK_EXPORT CWidget : public QQuickWidget
{
    Q_OBJECT
public:
    CWidget();
    ~CWidget() override;

    // The layout shown; the widget owns only its default one, which goes when
    // another is shown. None only after its owner deleted it.
    void setLayout(CLayout* layout);
    CLayout* layout() const { return m_layout; }
    void createViewsByLayout();
    QList<CView*> views() const;
    CView* selectedView() const;
    CView* viewByDedicatedModality(const QString& modality) const;
    CView* replaceSelectedView(EViewType type);
    // The whole widget with white view backgrounds, for captures.
    QImage grabFramebuffer();
    // On the view, or on the whole widget without one.
    void showToastPopup(SToastPopupInfo info, CView* view);
    void showToastPopup(QString text, CView* view, EToastPopupPosition position, int timeout);
    // One empty 2D tile over the whole widget, in a layout of the widget's own.
    void initDefaultLayout();

    // The OpenGL version of the first probe; 0 until probed.
    static int m_openGLVerMajor;
    static int m_openGLVerMinor;

signals:
    void signalRequestImage(CView2D* view, SImageFileInfo imageInfo);
    void signalRequestMesh(CView3D* view, SMeshFileInfo meshInfo);
    void signalRequestVideo(CViewVideo* view, SImageFileInfo imageInfo);
    void signalOverlayCreated(CView2D* view, SOverlayInfo overlayInfo);
    void signalOverlayCreatingCanceled(CView* view);
    void signalRequestOverlayContextMenu(CView2D* view, SOverlayInfo overlayInfo, QVector2D pos);
    void signalMouseEventOnView(CView* view, SMouseEventData mouse);
    void signalMouseEventOnTitle(CView* view, SMouseEventData mouse);
    void signalSplineKeypointAdded(CView* view, QVector2D pos, QString strName);
    void signalSplineKeypointMoved(CView* view, QVector2D pos, QString strName);
    void signalSplineKeypointSelected(CView* view, QString strLandmark, QString strPtName, bool bDeleted);
    void signalSplineKeypointDragged(CView* view, QString strLandmark);
    void signalSelectedViewChanged(CView* view);
    void signalSelectedOverlayChanged(CView* view, SOverlayInfo overlayInfo);
    void signalHoveredOverlayChanged(CView* view, SOverlayInfo overlayInfo, QVector2D globalPos);
    void signalLandmarkDragged(CView2D* view, Qt::MouseButton btn, QVector2D pos, QString strName, QSizeF size);
    void signalLandmarkDraggingFinished(CView2D* view, Qt::MouseButton btn, QVector2D pos, QString strName, QSizeF size);
    void signalLandmarkDraggedNotChangePos(CView2D* view, Qt::MouseButton btn, QVector2D pos, QString strName);
    void signalViewToBeChanged(CView* view);
    void signalRubberbandRegionSelected(CView2D* view, QRect rect);
    void signalImageMappingRegionSelected(CView2D* view, QRect rect);
    void signalSelectedImageMoved(CView2D* view, QVector2D dist);
    void signalSelectedImageZoomed(CView2D* view, float delta);
    void signalSelectedImageRotated(CView2D* view, float delta);
    void signalVideoRepeatOneEnabledChanged(CViewVideo* view, bool enabled);
    void signalVideoRepeatAllEnabledChanged(CViewVideo* view, bool enabled);
    void signalVideoPlayingFinished(CViewVideo* view, QString source);
    void signalImageBrightnessChanged(CView2D* view, float fValue);
    void signalImageContrastChanged(CView2D* view, float fValue);
    void signalMorphingRunningChanged(CView3D* view, bool bStarted);
    void signalOverlaysUnderCursor(CView2D* view, QStringList strlNames);
    void signalLandmarksUnderCursor(CView2D* view, QStringList strlNames, QPoint globalPos);
    void signalRequestShowContextMenu(CView2D* view, QString strName, QString strEvent, QPoint globalPos);
    void signalCreatingLandmarkMoving(CView2D* view, QVector2D pos, QString strName);
    void signalMorph3DExportProgressUpdate(CView3D* pView3D, int progress);
    void signalMorph3DExportFinished(CView3D* pView3D);
    void signalMagnifierViewerMoved(CView2D* view, QRect rect);
    void signalDropRefused(CView* view);

public slots:
    void slotRequestImageFromLayout(CView2D* view, SImageFileInfo imageInfo);
    void slotRequestMeshFromLayout(CView3D* view, SMeshFileInfo meshInfo);

private:
    static bool isAvailableOpenGL32();

    // The owner may delete the layout shown; the scene then shows no tiles.
    QPointer<CLayout> m_layout;
    // The layout the widget made for itself, while it shows it.
    QPointer<CLayout> m_defaultLayout;
};

} // namespace viewdeck
