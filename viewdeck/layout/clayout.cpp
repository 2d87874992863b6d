/*
 * Builds tiles from records, gives each a controller and a view, and keeps the views in step when
 * a tile's controller changes. createLayoutModel() has to run first, then createViewsByLayout(),
 * which also connects the tile signals. From then on a new controller on a tile leads to
 * slotControllerChanged(), which makes the matching view, asks for its content and deletes the old
 * one. All of this shares m_views, the map from tile to current view, and m_selectedView, which
 * has to be cleared before the view it points to is deleted.
 */
#include "layout/clayout.h"

#include "controller/cviewcontroller2d.h"
#include "controller/cviewcontroller3d.h"
#include "controller/cviewcontrollervideo.h"
#include "controller/cviewtitle.h"
#include "layout/layoutmodel.h"
#include "view/ctile.h"
#include "view/cview2d.h"
#include "view/cview3d.h"
#include "view/cviewvideo.h"

namespace viewdeck {

CLayout::CLayout()
    : QObject(nullptr)
{
}

CLayout::~CLayout()
{
    // The views go before the model because they were built on its tiles. Null entries, left by
    // controllers of an unknown kind, do no harm to delete.
    qDeleteAll(m_views);
    m_views.clear();
    delete m_model;
}

void CLayout::createLayoutModel(QVector<STileInfo> tiles)
{
    delete m_model;
    m_model = nullptr;
    // The keys are tiles of the previous model, so they must not outlast it.
    m_records.clear();
    QVector<Layout::Tile*> built;
    for (const STileInfo& record : qAsConst(tiles)) {
        const QRectF r = record.rect;
        // The order is top, bottom, left, right, while the record has a corner and a size: x 0.5,
        // y 0, width 0.5, height 1 gives 0, 1, 0.5, 1.
        auto* tile = new CTile(float(r.y()), float(r.y() + r.height()), float(r.x()), float(r.x() + r.width()));
        tile->setAcceptableModality(record.strAcceptableModality);
        m_records.insert(tile, record);
        built.append(tile);
    }
    m_model = new Layout::LayoutModel(built);
}

void CLayout::createViewsByLayout()
{
    if (!m_model)
        return;
    for (Layout::Tile* base : m_model->tiles()) {
        // The cast holds because createLayoutModel() puts nothing but CTile objects into the
        // model.
        auto* tile = static_cast<CTile*>(base);
        CView* view = nullptr;
        Layout::ViewController* controller = nullptr;
        // Case matters here, unlike in CViewTitle::setText(): a tile for "photo_3d" gets a 2D
        // view, though its title still reads "3D_Photo".
        if (tile->acceptableModality() == QLatin1String("Photo_3D")) {
            auto* view3d = new CView3D(tile);
            auto* c3d = new CViewController3D(photo3DRecord());
            connect3D(view3d, c3d);
            view = view3d;
            controller = c3d;
        } else {
            auto* view2d = new CView2D(tile);
            auto* c2d = new CViewController2D();
            connect2D(view2d, c2d);
            // Connected here and in slotControllerChanged(), not in connect2D(). Adding it there
            // as well would report each rotation twice.
            connect(c2d, &CViewController2D::selectedImageRotated, this,
                    [this, view2d](float delta) { emit signalSelectedImageRotated(view2d, delta); });
            view = view2d;
            controller = c2d;
        }
        m_views.insert(tile, view);
        // The tile's signals are connected further down, so this first controller does not reach
        // slotControllerChanged(), which would build a second view and send a content request.
        tile->setController(controller);
        connectCommon(view, controller);
        // selectedChanged was connected only after the controller went into the tile, so a
        // selection made before that is picked up here. If several controllers are selected, the
        // last one in tile order wins.
        if (controller->selected() && m_selectedView != view) {
            m_selectedView = view;
            emit signalSelectedViewChanged(view);
        }
        auto* title = new CViewTitle(static_cast<CViewController*>(controller));
        // The title starts as the modality the tile accepts, not as the name of anything loaded.
        title->setText(tile->acceptableModality());
        view->setTitle(title);
        connect(tile, &Layout::Tile::controllerChanged, this, &CLayout::slotControllerChanged);
        connect(tile, &Layout::Tile::controllerToBeChanged, this, &CLayout::slotControllerToBeChanged);
        // Looks the view up when the drop happens, because the tile may have a different view by
        // then. The result is null if the tile has none.
        connect(tile, &Layout::Tile::dropRefused, this, [this, tile] { emit signalDropRefused(m_views.value(tile)); });
    }
}

void CLayout::connect2D(CView2D* view, CViewController2D* c)
{
    // The one signal that goes to the view itself. The others are sent on by the layout with the
    // view added, since a receiver serving many views could not tell otherwise which one reported.
    connect(c, &CViewController2D::autoFitChanged, view, &CView2D::fillModeChanged);
    connect(c, &CViewController2D::rubberbandRegionSelected, this,
            [this, view](QRect rect) { emit signalRubberbandRegionSelected(view, rect); });
    connect(c, &CViewController2D::imageMappedRegionSelected, this,
            [this, view](QRect rect) { emit signalImageMappingRegionSelected(view, rect); });
    connect(c, &CViewController2D::selectedImageMoved, this,
            [this, view](QVector2D dist) { emit signalSelectedImageMoved(view, dist); });
    connect(c, &CViewController2D::selectedImageZoomed, this,
            [this, view](float delta) { emit signalSelectedImageZoomed(view, delta); });
    connect(c, &CViewController2D::imageBrightnessChanged, this,
            [this, view](float value) { emit signalImageBrightnessChanged(view, value); });
    connect(c, &CViewController2D::imageContrastChanged, this,
            [this, view](float value) { emit signalImageContrastChanged(view, value); });
    connect(c, &CViewController2D::magnifierViewerMoved, this,
            [this, view](QRect rect) { emit signalMagnifierViewerMoved(view, rect); });
    // The overlay reports of the pictures, with the view first.
    connect(c, &CViewController2D::overlayCreated, this, [this, view](SOverlayInfo i) { emit signalOverlayCreated(view, i); });
    connect(c, &CViewController2D::overlayCreatingCanceled, this, [this, view] { emit signalOverlayCreatingCanceled(view); });
    connect(c, &CViewController2D::requestOverlayContextMenu, this,
            [this, view](SOverlayInfo i, QVector2D pos) { emit signalRequestOverlayContextMenu(view, i, pos); });
    connect(c, &CViewController2D::splineKeypointAdded, this,
            [this, view](QVector2D pos, QString name) { emit signalSplineKeypointAdded(view, pos, name); });
    connect(c, &CViewController2D::splineKeypointMoved, this,
            [this, view](QVector2D pos, QString name) { emit signalSplineKeypointMoved(view, pos, name); });
    connect(c, &CViewController2D::splineKeypointSelected, this, [this, view](QString spline, QString point, bool deleted) {
        emit signalSplineKeypointSelected(view, spline, point, deleted);
    });
    // Carries the spline's name alone, as the whole spline moves and no single keypoint is meant.
    connect(c, &CViewController2D::splineDragged, this, [this, view](QString spline) { emit signalSplineKeypointDragged(view, spline); });
    connect(c, &CViewController2D::selectedOverlayChanged, this, [this, view](SOverlayInfo i) { emit signalSelectedOverlayChanged(view, i); });
    connect(c, &CViewController2D::hoveredOverlayChanged, this,
            [this, view](SOverlayInfo i, QVector2D pos) { emit signalHoveredOverlayChanged(view, i, pos); });
    connect(c, &CViewController2D::landmarkDragged, this, [this, view](Qt::MouseButton b, QVector2D pos, QString name, QSizeF size) {
        emit signalLandmarkDragged(view, b, pos, name, size);
    });
    connect(c, &CViewController2D::landmarkDraggingFinished, this,
            [this, view](Qt::MouseButton b, QVector2D pos, QString name, QSizeF size) {
                emit signalLandmarkDraggingFinished(view, b, pos, name, size);
            });
    connect(c, &CViewController2D::landmarkDraggedNotChangePos, this, [this, view](Qt::MouseButton b, QVector2D pos, QString name) {
        emit signalLandmarkDraggedNotChangePos(view, b, pos, name);
    });
    connect(c, &CViewController2D::overlaysUnderCursor, this, [this, view](QStringList names) { emit signalOverlaysUnderCursor(view, names); });
    connect(c, &CViewController2D::landmarksUnderCursor, this,
            [this, view](QStringList names, QPoint pos) { emit signalLandmarksUnderCursor(view, names, pos); });
    connect(c, &CViewController2D::requestShowContextMenu, this, [this, view](QString name, QString event, QPoint pos) {
        emit signalRequestShowContextMenu(view, name, event, pos);
    });
    connect(c, &CViewController2D::creatingLandmarkMoving, this,
            [this, view](QVector2D pos, QString name) { emit signalCreatingLandmarkMoving(view, pos, name); });
}

SMeshFileInfo CLayout::photo3DRecord()
{
    // Only the modality is filled in, so whoever receives the mesh request from
    // replaceSelectedView() finds no file name in it.
    SMeshFileInfo info;
    info.strModality = QStringLiteral("Photo_3D");
    return info;
}

void CLayout::connect3D(CView3D* view, CViewController3D* c)
{
    // The lambda holds this one view. With the layout as context object, the connection ends with
    // the controller or the layout, so a new controller needs its own call.
    connect(c, &CViewController3D::morphingRunningChanged, this,
            [this, view](bool running) { emit signalMorphingRunningChanged(view, running); });
    connect(c, &CViewController3D::morphExportProgressUpdate, this,
            [this, view](int progress) { emit signalMorph3DExportProgressUpdate(view, progress); });
    connect(c, &CViewController3D::morphExportFinished, this, [this, view] { emit signalMorph3DExportFinished(view); });
}

void CLayout::connectCommon(CView* view, Layout::ViewController* controller)
{
    // The mouse signals belong to CViewController, hence the cast; selectedChanged is in the base
    // class and is connected for other controllers too.
    if (auto* c = qobject_cast<CViewController*>(controller)) {
        connect(c, &CViewController::mouseEventOnView, this,
                [this, view](SMouseEventData data) { emit signalMouseEventOnView(view, data); });
        connect(c, &CViewController::mouseEventOnTitle, this,
                [this, view](SMouseEventData data) { emit signalMouseEventOnTitle(view, data); });
    }
    connect(controller, &Layout::ViewController::selectedChanged, this,
            [this, view](bool selected) { viewSelected(view, selected); });
}

void CLayout::viewSelected(CView* view, bool selected)
{
    // Deselection is ignored, so m_selectedView keeps the last selected view and does not drop to
    // null while the selection moves from one view to another. A repeated selection sends no
    // second signal.
    if (!selected || view == m_selectedView)
        return;
    m_selectedView = view;
    emit signalSelectedViewChanged(view);
}

CTile* CLayout::tileOf(Layout::ViewController* controller) const
{
    // A linear search through what the tiles hold now, so it finds a controller only while it sits
    // in its tile.
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
        if (it.key()->controller() == controller)
            return it.key();
    }
    return nullptr;
}

QList<CView*> CLayout::views() const
{
    QList<CView*> list;
    // The map is sorted by tile address, so the order of the list says nothing about the position
    // on screen.
    for (CView* view : m_views) {
        if (view)
            list.append(view);
    }
    return list;
}

CView* CLayout::viewByDedicatedModality(const QString& modality) const
{
    // Compares what the tile accepts, not what its view shows. If several tiles accept the same
    // modality, the one with the lowest address is returned.
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
        if (it.key()->acceptableModality() == modality)
            return it.value();
    }
    return nullptr;
}

void CLayout::slotControllerToBeChanged(Layout::ViewController* controller)
{
    CTile* tile = tileOf(controller);
    // A tile whose view entry is null has nothing to announce.
    if (tile && m_views.value(tile))
        emit signalViewToBeChanged(m_views.value(tile));
}

void CLayout::slotControllerChanged(Layout::ViewController* controller)
{
    // Works because the tile already holds the new controller when the signal arrives; otherwise
    // no tile is found and nothing changes.
    CTile* tile = tileOf(controller);
    if (!tile || !m_views.value(tile))
        return;
    // Kept aside because the insert calls below overwrite the map entry without deleting the view.
    CView* old = m_views.value(tile);
    if (auto* c2d = qobject_cast<CViewController2D*>(controller)) {
        auto* view = new CView2D(tile);
        // The map is updated before the request goes out, so receivers that ask the layout for its
        // views get the new one.
        m_views.insert(tile, view);
        view->setTitle(new CViewTitle(c2d));
        connect2D(view, c2d);
        // Rotations are reported from every view the plug-ins hold.
        connect(c2d, &CViewController2D::selectedImageRotated, this,
                [this, view](float delta) { emit signalSelectedImageRotated(view, delta); });
        connectCommon(view, c2d);
        // Receivers may still read the old view, the selected one included.
        emit signalRequestImageFromLayout(view, c2d->imageFileInfo());
    } else if (auto* c3d = qobject_cast<CViewController3D*>(controller)) {
        auto* view = new CView3D(tile);
        m_views.insert(tile, view);
        view->setTitle(new CViewTitle(c3d));
        connectCommon(view, c3d);
        // The connections come before the request, so reports that its receivers set off while
        // loading are forwarded already.
        connect3D(view, c3d);
        emit signalRequestMeshFromLayout(view, c3d->meshInfo());
    } else if (auto* cv = qobject_cast<CViewControllerVideo*>(controller)) {
        // createViewsByLayout() makes no video views, so this is where they arise and where the
        // repeat and end-of-video signals are connected.
        auto* view = new CViewVideo(tile);
        m_views.insert(tile, view);
        view->setTitle(new CViewTitle(cv));
        connectCommon(view, cv);
        connect(cv, &CViewControllerVideo::repeatOneEnabledChanged, this,
                [this, view](bool enabled) { emit signalVideoRepeatOneEnabledChanged(view, enabled); });
        connect(cv, &CViewControllerVideo::repeatAllEnabledChanged, this,
                [this, view](bool enabled) { emit signalVideoRepeatAllEnabledChanged(view, enabled); });
        connect(cv, &CViewControllerVideo::videoPlayingFinished, this,
                [this, view](QString source) { emit signalVideoPlayingFinished(view, source); });
        emit signalRequestVideoFromLayout(view, cv->imageFileInfo());
    } else {
        // No view fits this controller. The null entry keeps the tile in the map, so maximising
        // and restoring still reach it, while views() leaves it out.
        m_views.insert(tile, nullptr);
    }
    // Cleared only if it still points to the old view: a receiver above may have selected the new
    // one, and that choice stays. No signal tells of the cleared selection.
    if (old == m_selectedView)
        m_selectedView = nullptr;
    // Deleted last, after the request signals, whose receivers may still use it.
    delete old;
}

CView* CLayout::replaceSelectedView(EViewType type)
{
    if (!m_selectedView)
        return nullptr;
    if (m_selectedView->viewType() == type)
        return m_selectedView;
    // Fetched before the swap, because slotControllerChanged() deletes the selected view and
    // clears the pointer to it.
    auto* tile = static_cast<CTile*>(m_selectedView->layoutTile());
    switch (type) {
    case ViewType2D:
        tile->setController(new CViewController2D());
        break;
    case ViewType3D:
        // The record's modality travels with the controller into the mesh request that follows the
        // swap.
        tile->setController(new CViewController3D(photo3DRecord()));
        break;
    case ViewTypeVideo:
        tile->setController(new CViewControllerVideo());
        break;
    default:
        return m_selectedView;
    }
    // Read from the map, where slotControllerChanged() has put the new view during
    // setController(). It need not be the selected view: that takes a report from its controller.
    return m_views.value(tile);
}

void CLayout::maximizeView(CView* view)
{
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
        // The chosen tile gets the edges 0, 0, 1, 1 and fills the area; the others shrink to zero
        // size in the top left corner. The views and m_records stay as they are, which is what
        // lets restoreLayout() undo it.
        const float edge = it.value() == view ? 1.0f : 0.0f;
        it.key()->setLeftNorm(0);
        it.key()->setTopNorm(0);
        it.key()->setRightNorm(edge);
        it.key()->setBottomNorm(edge);
    }
}

void CLayout::restoreLayout()
{
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
        // The records still have the original rectangles, so this works after any number of
        // maximisings. Right and bottom are sums again: x 0.5 and width 0.5 give a right edge of
        // 1.
        const QRectF r = m_records.value(it.key()).rect;
        it.key()->setLeftNorm(float(r.x()));
        it.key()->setRightNorm(float(r.x() + r.width()));
        it.key()->setTopNorm(float(r.y()));
        it.key()->setBottomNorm(float(r.y() + r.height()));
    }
}

void CLayout::setAllOverllayVisible(bool visible)
{
    // views() returns a list of its own without null entries, so each view can be used unchecked.
    for (CView* view : views()) {
        if (view->viewType() == ViewType2D)
            view->setAllOverllayVisible(visible);
    }
}

} // namespace viewdeck
