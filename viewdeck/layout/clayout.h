/*
 * Stands between the tiles, which hold controllers, and the code that supplies content. A view
 * belongs to one controller: when a tile gets another, the layout makes a new view, emits one of
 * the three request signals and then deletes the old view. Pointers obtained from the getters or
 * signals are therefore good only until that tile changes its controller. The signals pass the
 * view first so that one receiver can serve all views of the layout.
 */
#pragma once
// A layout of tiles built from tile records: one view object per tile, the
// selected view, maximising and restoring, and every view event forwarded as
// a signal of the layout with the view first.

#include "viewdeck_global.h"
#include "viewdeckrecords.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSizeF>
#include <QStringList>
#include <QVector2D>
#include <QVector>

class CTile;

namespace Layout {
class LayoutModel;
class ViewController;
} // namespace Layout

namespace viewdeck {

class CView;
class CView2D;
class CView3D;
class CViewVideo;
class CViewController2D;
class CViewController3D;

class VIEWDECK_EXPORT CLayout : public QObject
{
    Q_OBJECT
public:
    // Has no QObject parent, so whoever creates the layout also has to delete it or give it a
    // parent.
    CLayout();
    ~CLayout() override;

    // Builds the model once per layout; a new arrangement is a new layout.
    void createLayoutModel(QVector<STileInfo> tiles);
    // Null until createLayoutModel() has run. The layout deletes the model, so callers must not.
    Layout::LayoutModel* layoutModel() const { return m_model; }
    // One view per tile, wired to its controller; once per layout, after the model.
    void createViewsByLayout();
    // In no useful order, and without the tiles that have no view.
    QList<CView*> views() const;
    // Null before the first selection, and again after the selected view was replaced, until
    // another view is selected.
    CView* selectedView() const { return m_selectedView; }
    // Case-sensitive.
    CView* viewByDedicatedModality(const QString& modality) const;
    // Returns null without a selection and the present view if it already has that type or the
    // type is not handled. Otherwise the old view is deleted, so continue with the returned
    // pointer.
    CView* replaceSelectedView(EViewType type);
    // Expects a view of this layout; the tiles of all other views shrink to nothing.
    void maximizeView(CView* view);
    // Puts every tile back to the rectangle of its record, also when nothing was maximised.
    void restoreLayout();
    void setAllOverllayVisible(bool visible);

public slots:
    // Connected to the tiles by createViewsByLayout(). The argument is the controller the tile
    // holds at that moment, as the tile is looked up by it.
    void slotControllerChanged(Layout::ViewController* controller);
    void slotControllerToBeChanged(Layout::ViewController* controller);

signals:
    // The three request signals come when a tile's controller is replaced, not for the views
    // createViewsByLayout() makes. The old view still exists while they run.
    void signalRequestImageFromLayout(CView2D* view, SImageFileInfo imageInfo);
    void signalRequestMeshFromLayout(CView3D* view, SMeshFileInfo meshInfo);
    void signalRequestVideoFromLayout(CViewVideo* view, SImageFileInfo imageInfo);
    void signalOverlayCreated(CView2D* view, SOverlayInfo overlayInfo);
    void signalRequestOverlayContextMenu(CView2D* view, SOverlayInfo overlayInfo, QVector2D pos);
    void signalMouseEventOnView(CView* view, SMouseEventData mouse);
    void signalMouseEventOnTitle(CView* view, SMouseEventData mouse);
    void signalSplineKeypointAdded(CView* view, QVector2D pos, QString strName);
    void signalSplineKeypointSelected(CView* view, QString strLandmark, QString strPtName, bool bDeleted);
    void signalSplineKeypointDragged(CView* view, QString strLandmark);
    // Sent when a view becomes selected, never with null, and not when a selection is lost.
    void signalSelectedViewChanged(CView* view);
    void signalSelectedOverlayChanged(CView* view, SOverlayInfo overlayInfo);
    void signalHoveredOverlayChanged(CView* view, SOverlayInfo overlayInfo, QVector2D globalPos);
    void signalSplineKeypointMoved(CView* view, QVector2D pos, QString strName);
    void signalOverlayCreatingCanceled(CView* view);
    void signalLandmarkDragged(CView2D* view, Qt::MouseButton btn, QVector2D pos, QString strName, QSizeF size);
    void signalLandmarkDraggingFinished(CView2D* view, Qt::MouseButton btn, QVector2D pos, QString strName, QSizeF size);
    void signalLandmarkDraggedNotChangePos(CView2D* view, Qt::MouseButton btn, QVector2D pos, QString strName);
    // Names the view still registered for the tile, so receivers can save its state or drop their
    // pointers to it.
    void signalViewToBeChanged(CView* view);
    // A drop the view's tile cannot show was refused; the view stays.
    void signalDropRefused(CView* view);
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

private:
    void connect2D(CView2D* view, CViewController2D* controller);
    void connect3D(CView3D* view, CViewController3D* controller);
    void connectCommon(CView* view, Layout::ViewController* controller);
    // Static, as it needs nothing from the layout.
    static SMeshFileInfo photo3DRecord();
    void viewSelected(CView* view, bool selected);
    CTile* tileOf(Layout::ViewController* controller) const;

    Layout::LayoutModel* m_model = nullptr;
    // The rectangles as first given. Tiles are moved when a view is maximised, so this is the only
    // place that keeps them.
    QHash<CTile*, STileInfo> m_records;
    // Holds each tile's current view, or null if its controller matches no view type. The layout
    // owns the views and deletes them.
    QMap<CTile*, CView*> m_views;
    // Points into m_views without owning, so it must be reset whenever that view is deleted.
    CView* m_selectedView = nullptr;
};

} // namespace viewdeck
