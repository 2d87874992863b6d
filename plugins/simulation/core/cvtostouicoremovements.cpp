// Movements of the treatment simulation: drags and typed movements of the
// control points become rows of the warping history, and the working tracing
// is rebuilt from the original one by replaying those rows. Also the history
// operations (undo, redo, delete last, reset, browse) and the realignment of
// the soft-tissue profiles.

#include "cvtostouicore.h"

#include "ccontrolitemhistoryvto.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemvtodata.h"
#include "ccontrolitemvtomovement.h"
#include "ccontrolitemvtoresult.h"
#include "csimulationtoolbar.h"
#include "ctagmanager.h"
#include "cvtostorenderer.h"
#include "cwarpinghistorytablemodel.h"
#include "overlaystyles.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "appfolders.h"
#include "cstorequestion.h"
#include "cuifxmessagedialog.h"
#include "layout/clayout.h"
#include "tag/ctaginfo.h"
#include "translation.h"
#include "view/cview2d.h"
#include "warpinghistorytag.h"
#include "widget/cwidget.h"

#include <QAction>
#include <QMenu>

namespace kalvora {

namespace {

// Treats the warping history model as the source of the simulated tracing: replayWarpingHistory
// rebuilds it from the tag's overlays, the realigned profiles and then the rows in order. A drag
// moves the working tracing directly for quick feedback, and on release it becomes one row and the
// whole is replayed. m_mapStartPositions holds where the points stood before the movement in hand,
// and must be empty before the next one is recorded. Most operations follow the same path: change
// the model, clear the selection, replay, then redraw. Realigning the profiles works on the
// tracing without movements and ends by storing the new profiles in the tag.
const QString kModality = QStringLiteral("Cephalo_Lateral");
const QString kWarpTarget = QStringLiteral("LAYER_WAPPING_TARGET");
const QString kForeground = QStringLiteral("LAYER_CEPHALO_FOREGROUND");
const QString kUpperProfile = QStringLiteral("Upper profile");
const QString kLowerProfile = QStringLiteral("Lower profile");

// The first point of the named record; false when it has none.
bool positionOf(CVtoStoOverlay& set, const QString& name, QVector2D* position)
{
    // An overlay that is not found comes back with an empty name. The output is left untouched on
    // failure, so a caller must test the result before using it.
    const viewdeck::SOverlayInfo& record = set.findOverlay(name);
    if (record.strName.isEmpty() || record.points.isEmpty())
        return false;
    *position = record.points.first();
    return true;
}

viewdeck::CView2D* selected2DView(viewdeck::CWidget* widget)
{
    return widget ? qobject_cast<viewdeck::CView2D*>(widget->selectedView()) : nullptr;
}

// The two profile curves the view shows, upper first.
QVector<viewdeck::SOverlayInfo> shownProfiles(viewdeck::CView2D* view)
{
    // The order is relied on by saveRealignedSoftTissues, which reads index 0 as upper and 1 as
    // lower.
    return {view->getOverlay(kUpperProfile, QString()), view->getOverlay(kLowerProfile, QString())};
}

// Same key points under the same names: what the tag would store is the same.
bool sameKeypoints(const QVector<viewdeck::SOverlayInfo>& a, const QVector<viewdeck::SOverlayInfo>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        // The points are compared exactly, so the smallest shift counts as a move. Texts are
        // compared as well because they carry the names of the key points.
        if (a.at(i).points != b.at(i).points || a.at(i).texts != b.at(i).texts)
            return false;
    }
    return true;
}

} // namespace

SWarpingHistoryItem CVTOSTOUICore::historyItem(const QString& name, const SControlPointMovement& movement) const
{
    SWarpingHistoryItem item;
    item.name = name;
    item.label = getLandmarkLabel(name);
    // Any angle other than 0 makes the row a rotation, yet x and y are kept. A typed movement of x
    // 2 with angle 0 is a translation; x 2 with angle 5 is a rotation row that also shifts by 2.
    item.kind = movement.angle == 0.0f ? SWarpingHistoryItem::eTranslation : SWarpingHistoryItem::eRotation;
    item.x = movement.x;
    item.y = movement.y;
    item.angle = movement.angle;
    return item;
}

// ---- drags ----

void CVTOSTOUICore::recordStartPositions(const QString& name)
{
    // Does nothing while positions are held. A drag calls this for every mouse event, and so the
    // positions from before its first movement survive; whoever starts another movement must clear
    // the map first.
    if (!m_mapStartPositions.isEmpty())
        return;
    CVtoStoOverlay& working = m_movement.overlay();
    QVector2D position;
    if (positionOf(working, name, &position))
        m_mapStartPositions.insert(name, position);
    // The landmarks that follow the control point are recorded too, since addMovementToPanel needs
    // their starting places to work out a rotation. Those without a point are left out.
    const SVtoStoControlPoint controlPoint = m_movement.findControlPoint(name);
    for (const SVtoStoAffectedLandmark& affected : controlPoint.affectedLandmarks) {
        if (positionOf(working, affected.name, &position))
            m_mapStartPositions.insert(affected.name, position);
    }
}

void CVTOSTOUICore::setSplinesVisible(bool bVisible)
{
    viewdeck::CView2D* view = selected2DView(m_pViewWidget);
    if (!view)
        return;
    for (const viewdeck::SOverlayInfo& record : m_movement.overlay().getOverlays()) {
        // Unnamed records are skipped because the view is addressed by name.
        if (record.type == viewdeck::OverlaySpline && !record.strName.isEmpty())
            view->setOverlayVisible(record.strName, bVisible);
    }
}

void CVTOSTOUICore::slotLandmarkDragged(viewdeck::CView2D* view, Qt::MouseButton button, QVector2D pos,
                                        QString strName, QSizeF size)
{
    Q_UNUSED(view)
    Q_UNUSED(size)
    log(Logsink::Debug,
        QStringLiteral("Landmark dragged: %1 (%2,%3)").arg(strName).arg(double(pos.x())).arg(double(pos.y())));
    // Remembered so that the end of the drag can be checked against the landmark that was being
    // moved.
    m_strDraggedLandmark = strName;
    // An empty map marks the first event of a drag, so the curves are normally hidden once and not
    // at every mouse move. They are not redrawn during the drag and would lag behind the points.
    if (m_mapStartPositions.isEmpty())
        setSplinesVisible(false);
    QVector2D current;
    if (button == Qt::LeftButton) {
        // This landmark cannot be shifted by hand. Returning before a start position is recorded
        // also means that the release finds none and adds no row.
        if (strName.compare(QLatin1String("Constructed Gnathion"), Qt::CaseInsensitive) == 0)
            return;
        if (!positionOf(m_movement.overlay(), strName, &current))
            return;
        recordStartPositions(strName);
        // Each event applies the distance from the present place, not from the start. With a start
        // at x 100 and events at 103 and 107, the steps are 3 and 4; the row added on release
        // holds the full 7.
        m_movement.applyMovement(strName, pos.x() - current.x(), pos.y() - current.y(), 0.0f);
    } else if (button == Qt::RightButton) {
        // This landmark can be shifted but not rotated, and the release again finds no start
        // position.
        if (strName.compare(QLatin1String("Posterior Nasal Spine"), Qt::CaseInsensitive) == 0)
            return;
        if (!positionOf(m_movement.overlay(), strName, &current))
            return;
        recordStartPositions(strName);
        // Angle between the point's present place and the pointer, so the small turns of
        // successive events add up.
        const double angle = m_movement.calcDragAngle(current.x(), current.y(), pos.x(), pos.y(), strName);
        m_movement.applyMovement(strName, 0.0f, 0.0f, float(angle));
    } else {
        return;
    }
    // Warp and outlines are left out during the drag; updateSimulation draws both after the
    // release.
    updateVtoStoOverlayOnView(false, false);
}

void CVTOSTOUICore::slotLandmarkDraggedNotChangePos(viewdeck::CView2D* view, Qt::MouseButton button, QVector2D pos,
                                                    QString strName)
{
    Q_UNUSED(view)
    Q_UNUSED(button)
    Q_UNUSED(pos)
    Q_UNUSED(strName)
    setSplinesVisible(true);
}

void CVTOSTOUICore::slotLandmarkDraggingFinished(viewdeck::CView2D* view, Qt::MouseButton button, QVector2D pos,
                                                 QString strName, QSizeF size)
{
    Q_UNUSED(view)
    Q_UNUSED(size)
    if (strName != m_strDraggedLandmark) {
        log(Logsink::Warning, QStringLiteral("Landmark dragging finished overlay is invalid: %1 (%2,%3)")
                                  .arg(strName)
                                  .arg(double(pos.x()))
                                  .arg(double(pos.y())));
        return;
    }
    m_strDraggedLandmark.clear();
    log(Logsink::Debug, QStringLiteral("Landmark dragging finished: %1 (%2,%3)")
                            .arg(strName)
                            .arg(double(pos.x()))
                            .arg(double(pos.y())));
    setSplinesVisible(true);
    // No start position means that the drag was refused, so there is nothing to record.
    if (!m_mapStartPositions.contains(strName))
        return;
    const QVector2D start = m_mapStartPositions.value(strName);
    SWarpingHistoryItem item;
    item.name = strName;
    item.label = getLandmarkLabel(strName);
    if (button == Qt::LeftButton) {
        item.kind = SWarpingHistoryItem::eTranslation;
        // Measured from the start to the release, which makes one row of the whole drag however
        // many events it had.
        item.x = pos.x() - start.x();
        item.y = pos.y() - start.y();
    } else if (button == Qt::RightButton) {
        item.kind = SWarpingHistoryItem::eRotation;
        // Computed once over the whole drag. The replay below starts from the original tracing, so
        // the sum of the small turns made while dragging is replaced by this single angle.
        item.angle = float(m_movement.calcDragAngle(start.x(), start.y(), pos.x(), pos.y(), strName));
    } else {
        m_mapStartPositions.clear();
        return;
    }
    // The selected row tells the model where the new row belongs; -1 means no selection.
    const int selected = m_pHistoryItem ? m_pHistoryItem->getSelectedRow() : -1;
    m_pHistoryModel->addWarpingHistory(selected, item);
    // Cleared before the replay, which would otherwise stop at the selected row and might leave
    // out the new one.
    if (m_pHistoryItem)
        m_pHistoryItem->clearSelection();
    // A new movement makes the undone ones invalid, as they were made on another state of the
    // tracing.
    m_vecRedo.clear();
    m_mapStartPositions.clear();
    replayWarpingHistory();
    updateSimulation();
}

void CVTOSTOUICore::slotControlPointMoved(QString strName, SControlPointMovement movement)
{
    const SWarpingHistoryItem item = historyItem(strName, movement);
    const int selected = m_pHistoryItem ? m_pHistoryItem->getSelectedRow() : -1;
    // Counted before the row is added, because the test below compares it with the old selection.
    const int rows = m_pHistoryModel->rowCount();
    m_pHistoryModel->addWarpingHistory(selected, item);
    if (m_pHistoryItem)
        m_pHistoryItem->clearSelection();
    m_vecRedo.clear();
    // If the new row follows the last one, the working tracing already shows everything before it
    // and one step is enough. With 4 rows, a selection of 3 (or none) takes this way; a selection
    // of 1 changes the middle of the history and needs a full replay.
    if (selected == -1 || rows == selected + 1) {
        m_mapStartPositions.clear();
        recordStartPositions(strName);
        // The same order of translation and rotation as the replay.
        applyWarpingHistoryRow(m_movement, item);
        // Must run while the start positions are still held: the rotated landmarks in the panel
        // are computed from them.
        addMovementToPanel(strName, movement);
        m_mapStartPositions.clear();
    } else {
        replayWarpingHistory();
    }
    updateSimulation();
}

// Adds one movement to the panel's totals, for the control point and for each landmark that
// follows it. The panel accumulates, so a rebuild must reset it first.
void CVTOSTOUICore::addMovementToPanel(const QString& name, const SControlPointMovement& movement)
{
    if (!m_pMovementItem)
        return;
    m_pMovementItem->addControlPointMovement(name, movement);
    const SVtoStoControlPoint controlPoint = m_movement.findControlPoint(name);
    QVector2D centre;
    const bool hasCentre = positionOf(m_movement.overlay(), controlPoint.rotateCenterLandmarkName, &centre);
    const bool moved = movement.x != 0.0f || movement.y != 0.0f;
    for (const SVtoStoAffectedLandmark& affected : controlPoint.affectedLandmarks) {
        // The control point itself was added above and would be counted twice if it is in its own
        // list.
        if (affected.name.isEmpty() || affected.name == name)
            continue;
        const viewdeck::SOverlayInfo& original = m_originalOverlay.findOverlay(affected.name);
        if (original.strName.isEmpty() || original.points.isEmpty())
            continue;
        SControlPointMovement value;
        // Type 1 follows the shift, type 0 the rotation and type 2 both.
        const bool translated = (affected.type == 1 || affected.type == 2) && moved;
        if (translated) {
            value.x = movement.x;
            value.y = movement.y;
        }
        const bool rotated = (affected.type == 0 || affected.type == 2) && movement.angle != 0.0f;
        // Without a turn the shift is the whole change. It is zero for a landmark that does not
        // follow shifts.
        if (!rotated) {
            m_pMovementItem->addControlPointMovement(affected.name, value);
            continue;
        }
        // A turn can be computed only with both the starting place and the centre.
        if (!m_mapStartPositions.contains(affected.name) || !hasCentre)
            continue;
        // The rotation follows the translation, so it turns the moved point.
        QVector2D start = m_mapStartPositions.value(affected.name);
        if (translated)
            start += QVector2D(movement.x, movement.y);
        // Example with the centre at (0, 0), a start at (10, 0), a shift of (2, 0) and a quarter
        // turn: the shifted point (12, 0) lands on the y axis at distance 12. The turn adds -12 in
        // x, and with the shift of 2 the total is -10, which is the way from 10 to 0.
        QVector<QVector2D> points = {start};
        CVtoStoMovement::rotatePoints(points, centre, movement.angle);
        value.x += points.first().x() - start.x();
        value.y += points.first().y() - start.y();
        m_pMovementItem->addControlPointMovement(affected.name, value);
    }
}

// ---- replay and redraw ----

void CVTOSTOUICore::replayWarpingHistory()
{
    // Rebuilds the working tracing and the panel totals from nothing. The panel is reset because
    // every replayed row is added to it again.
    if (m_pMovementItem)
        m_pMovementItem->resetControlPointMovements();
    // The order is fixed: the tag's overlays first, the realigned profiles over them, then the
    // landmarks taken from those profiles, and last the overlays built from the landmarks.
    // Extracting earlier would use the profiles from before the realignment.
    m_originalOverlay.setSimulationOverlays(m_vecTagOverlays);
    m_originalOverlay.applyOverlays(m_vecRealignedOverlays);
    m_originalOverlay.extractProfileLandmarks();
    // The derived overlays are built just when no landmark is missing.
    if (m_originalOverlay.hasAllLandmarks())
        m_originalOverlay.buildOverlays();
    m_movement.setOverlay(m_originalOverlay);

    if (viewdeck::CView2D* view = selected2DView(m_pViewWidget)) {
        // The warp's source points are the profiles before any movement, upper then lower, so they
        // are set here and not after the rows have been applied. They are converted from the
        // tracing's layer to the warp target's.
        QVector<QVector2D> points = m_originalOverlay.findOverlay(kUpperProfile).points;
        points += m_originalOverlay.findOverlay(kLowerProfile).points;
        view->setWarpOriginalKeypoints(view->mapPointsToImage(points, kForeground, kWarpTarget), kWarpTarget);
        CVtoStoRenderer(view, &m_movement).updateOnOriginalImage();
        slotFusionToOriginal();
    }

    const QVector<SWarpingHistoryItem> rows = m_pHistoryModel->getWarpingHistoryList();
    if (rows.isEmpty())
        return;
    // A selected row ends the replay, which is how browsing shows an earlier state. With 5 rows
    // and row 2 selected, rows 1 and 2 are applied; with no selection or one out of range, rows 1
    // to 4.
    int last = m_pHistoryItem ? m_pHistoryItem->getSelectedRow() : -1;
    if (last < 0 || last >= rows.size())
        last = rows.size() - 1;
    // Row 0 stands for the original tracing and is skipped. Selecting it therefore shows the
    // tracing without movements.
    for (int i = 1; i <= last; ++i) {
        const SWarpingHistoryItem& row = rows.at(i);
        m_mapStartPositions.clear();
        // Taken before the row is applied, because afterwards the points have already moved.
        recordStartPositions(row.name);
        applyWarpingHistoryRow(m_movement, row);
        SControlPointMovement movement;
        movement.x = row.x;
        movement.y = row.y;
        // The panel gets an angle just for rotation rows, so the number follows the row's kind.
        movement.angle = row.kind == SWarpingHistoryItem::eRotation ? row.angle : 0.0f;
        addMovementToPanel(row.name, movement);
        m_mapStartPositions.clear();
    }
}

// Redraws the view and refreshes the panels from the working tracing as it is. It does not replay,
// so a caller that changed the history must do that first.
void CVTOSTOUICore::updateSimulation()
{
    if (viewdeck::CView2D* view = selected2DView(m_pViewWidget)) {
        const QString text = !m_currentEntry.getName().isEmpty()
                                 ? CControlItemVTOData::getVtoDataText(SRecordsetVTOSTO(m_currentRecordset, m_currentEntry))
                                 : m_currentRecordset.toString(1);
        view->setInfoText(viewdeck::CView::InfoTopCenter, text);
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, true);
    }
    updateVtoStoOverlayOnView(true, true);
    if (m_pMovementItem) {
        // The values read below come from this analysis of the moved tracing, so it has to run
        // before them.
        m_movement.analyze();
        m_pMovementItem->setMeasurementValue(QStringLiteral("Md Rotation"), float(m_movement.getMandibleRotation()));
        m_pMovementItem->setMeasurementValue(QStringLiteral("Md1 to A-Pog (mm)"), float(m_movement.getMd1ToAPog()));
        m_pMovementItem->setMeasurementValue(QStringLiteral("Md1 Inclination (dg)"),
                                             float(m_movement.getMd1Inclination()));
        m_pMovementItem->setMeasurementValue(QStringLiteral("Interincisal Angle (dg)"),
                                             float(m_movement.getInterincisalAngle()));
        m_pMovementItem->setMeasurementValue(QStringLiteral("Cant of Occlusal Plane (dg)"),
                                             m_movement.getCantOfOcclusalPlane());
    }
    // Measuring runs the analysis engine up to twice, so it is left out while the results are
    // hidden; slotAnalysisResult does it when they are shown.
    if (m_pResultItem && m_pResultContainer && !m_pResultItem->isHidden() && !m_pResultContainer->isHidden())
        slotAnalysisChanged(m_pResultItem->getAnalysisName());
    if (m_pImageItem) {
        // The handlers are called again with the present state of their boxes, after the redraw,
        // so that the layers agree with what the user has ticked.
        slotClickedAnalysis(m_pImageItem->isAnalysisChecked());
        slotClickedPhoto(m_pImageItem->isPhotoChecked());
        slotClickedXray(m_pImageItem->isXrayChecked());
    }
}

void CVTOSTOUICore::updateVtoStoOverlayOnView(bool bUpdateWarp, bool bUpdateOutlines)
{
    log(Logsink::Debug, QStringLiteral("updateVtoStoOverlayOnView(%1)").arg(bUpdateWarp ? 1 : 0));
    // Both checks log and draw nothing, so callers need not test for a view themselves.
    if (!m_bVtoStoEnabled) {
        log(Logsink::Critical, QStringLiteral("VTOSTO feature not enabled @updateVtoStoOverlayOnView()"));
        return;
    }
    viewdeck::CView2D* view = selected2DView(m_pViewWidget);
    if (!view) {
        log(Logsink::Critical, QStringLiteral("No selected view @updateVtoStoOverlayOnView()"));
        return;
    }
    CVtoStoRenderer(view, &m_movement).update(bUpdateWarp, bUpdateOutlines);
}

// ---- history operations ----

void CVTOSTOUICore::slotWarpingHistorySelected(QModelIndex index)
{
    Q_UNUSED(index)
    m_bSimulationExists = m_pHistoryModel->rowCount() > 1;
    // The selection is kept here on purpose: the replay stops at the chosen row. No row is removed
    // by browsing.
    replayWarpingHistory();
    updateSimulation();
}

void CVTOSTOUICore::slotWarpingHistoryChanged() { m_bSimulationExists = m_pHistoryModel->rowCount() > 1; }

void CVTOSTOUICore::slotWarpingHistoryContextMenu(QPoint pos)
{
    // With just the starting row there is nothing to reset or delete, so no menu opens.
    if (m_pHistoryModel->rowCount() <= 1)
        return;
    QMenu menu(mainWidget());
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* reset = menu.addAction(msg("Reset"));
    reset->setShortcut(QKeySequence());
    QAction* deleteLast = menu.addAction(msg("Delete Last History"));
    deleteLast->setShortcut(QKeySequence());
    connect(reset, &QAction::triggered, this, [this] {
        log(Logsink::Debug, QStringLiteral("Reset Warping History "));
        slotResetWarpingHistory();
    });
    connect(deleteLast, &QAction::triggered, this, &CVTOSTOUICore::slotDeleteLastWarpingHistory);
    // The menu blocks until a choice is made. QMenu expects pos in global screen coordinates.
    menu.exec(pos);
}

void CVTOSTOUICore::slotResetWarpingHistory()
{
    // Changes the model and the screen; the plan stored in the tag is not written here.
    m_bSimulationExists = false;
    m_pHistoryModel->resetWarpingHistory();
    if (m_pHistoryItem)
        m_pHistoryItem->clearSelection();
    replayWarpingHistory();
    updateSimulation();
}

void CVTOSTOUICore::slotDeleteLastWarpingHistory()
{
    // Unlike undoMovement, this does not put the row on the redo list.
    m_pHistoryModel->deleteLastWarpingHistory();
    if (m_pHistoryItem)
        m_pHistoryItem->clearSelection();
    replayWarpingHistory();
    updateSimulation();
}

void CVTOSTOUICore::undoMovement()
{
    const QVector<SWarpingHistoryItem> rows = m_pHistoryModel->getWarpingHistoryList();
    // The starting row is not a movement and cannot be undone.
    if (rows.size() <= 1)
        return;
    // Works as a stack. With movements A and B, two undos leave B, A in the list, and the first
    // redo takes A from its end, so the movements come back in their old order.
    m_vecRedo.append(rows.last());
    m_pHistoryModel->deleteLastWarpingHistory();
    if (m_pHistoryItem)
        m_pHistoryItem->clearSelection();
    replayWarpingHistory();
    updateSimulation();
}

void CVTOSTOUICore::redoMovement()
{
    if (m_vecRedo.isEmpty())
        return;
    const SWarpingHistoryItem item = m_vecRedo.takeLast();
    // Cleared so that the replay runs to the end and includes the restored row.
    if (m_pHistoryItem)
        m_pHistoryItem->clearSelection();
    m_pHistoryModel->addWarpingHistory(-1, item);
    replayWarpingHistory();
    updateVtoStoOverlayOnView(true, true);
}

// ---- soft-tissue realignment ----

bool CVTOSTOUICore::saveImageTag(CRecordsetImage image)
{
    // Without a tag there is nothing to store, and the merge flag keeps its former value.
    if (!image.getKVATag(SRecordsetKey(), false))
        return false;
    // A failed upload is a failed save, not a saved tag.
    const EStoreResult result = storeTagAsking(image, true, mainWidget());
    // Merged onto another workstation's tag: its plans and this one's are both
    // stored, and the plan shows as stored (showStoredPlan).
    m_bStoredOntoOther = result == EStoreResult::eMerged;
    if (result == EStoreResult::eStored || result == EStoreResult::eMerged)
        return true;
    // The other tag was kept, so the movements exist just in this program's memory, and the user
    // is told.
    if (result == EStoreResult::eKeptOther) {
        log(Logsink::Warning, QStringLiteral("The simulation tag of %1 was not stored: the other workstation's kept")
                                  .arg(image.getFileName()));
        showMessageBox(msg("WARNING"),
                       msg("The simulation of %1 was not stored: the other workstation's tag was kept.")
                           .arg(image.getFileName()),
                       2, mainWidget());
        return false;
    }
    // A tag in the outbox is kept on this computer and goes again; one not even written is not.
    const bool kept = image.isKVATagKeptUnsent();
    log(Logsink::Warning, QStringLiteral("The simulation tag of %1 was not stored on the server (%2)")
                              .arg(image.getFileName(), kept ? QStringLiteral("kept unsent") : QStringLiteral("not written")));
    showKeptUnsent(mainWidget(), msg("The simulation of %1").arg(image.getFileName()), kept, getImagesFolder());
    return false;
}

void CVTOSTOUICore::slotRealignSoftTissue(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotRealignSoftTissue(%1)").arg(bChecked ? 1 : 0));
    if (bChecked) {
        if (m_pVtoDataItem) {
            SRecordsetVTOSTO data = m_pVtoDataItem->getCurrentVtoData();
            if (!data.vtosto.getName().isEmpty()) {
                // The profiles belong to the cephalogram and not to one plan, so the list is moved
                // to an entry without a name. Its signals are blocked to keep this from being
                // handled as a choice by the user.
                data.vtosto = CRecordsetVTOSTO();
                const QSignalBlocker blocker(m_pVtoDataItem);
                m_pVtoDataItem->selectVtoData(data);
            }
        }
        // Row 0 is selected before the replay, so the user edits the profiles of the unmoved
        // tracing while the history rows stay in the model.
        if (m_pHistoryItem)
            m_pHistoryItem->setCurrentIndex(m_pHistoryModel->index(0, 0));
        replayWarpingHistory();
        updateSimulation();
        setRealignMode(true);
        // Taken after the replay and redraw, so that it holds the profiles exactly as the user
        // first sees them in this mode.
        if (viewdeck::CView2D* view = selected2DView(m_pViewWidget))
            m_vecProfilesAtRealign = shownProfiles(view);
    } else {
        if (!selected2DView(m_pViewWidget))
            return;
        // Saved before the mode ends, while the edited curves are still the ones on the view.
        saveRealignedSoftTissues();
        setRealignMode(false);
    }
}

void CVTOSTOUICore::saveRealignedSoftTissues()
{
    viewdeck::CView2D* view = selected2DView(m_pViewWidget);
    if (!view)
        return;
    CRecordsetImage ceph = findRecordsetImage(view, kModality);
    const QSharedPointer<CTagInfo> tag =
        ceph.getFileName().isEmpty() ? QSharedPointer<CTagInfo>() : ceph.getKVATag(SRecordsetKey(), false);
    if (!tag) {
        log(Logsink::Warning, QStringLiteral("saveRealignedSoftTissues error: Invalid tag info."));
        return;
    }
    const QVector<viewdeck::SOverlayInfo> shown = shownProfiles(view);
    // Profiles left as the mode showed them are no realignment: the tag and
    // the realigned profiles stay as they are.
    const bool moved = m_vecProfilesAtRealign.isEmpty() || !sameKeypoints(shown, m_vecProfilesAtRealign);
    m_vecProfilesAtRealign.clear();
    if (moved) {
        viewdeck::SOverlayInfo upper = shown.at(0);
        viewdeck::SOverlayInfo lower = shown.at(1);
        // The view's own style, which may show the curve as being edited, is replaced by that of
        // the soft-tissue tracing.
        upper.style = makeTracingSoftTissueStyle();
        lower.style = makeTracingSoftTissueStyle();
        // Kept in memory as well as in the tag, because the replay below reads this member and not
        // the tag.
        m_vecRealignedOverlays = {upper, lower};
        QVector<CTagLandmark> landmarks;
        for (const QVariantMap& entry : CTagManager::getTagRealignedLandmarkFromView(upper, lower)) {
            CTagLandmark landmark;
            landmark.setName(entry.value(QStringLiteral("Name")).toString());
            // An entry without a coordinate gives 0, as Qt converts a missing value to that.
            landmark.setX(entry.value(QStringLiteral("X")).toFloat());
            landmark.setY(entry.value(QStringLiteral("Y")).toFloat());
            landmark.setSpline(entry.value(QStringLiteral("Spline")).toBool());
            landmark.setType(entry.value(QStringLiteral("Type")).toString());
            landmarks.append(landmark);
        }
        tag->getSimulation()->setRealignedLandmarks(landmarks);
        saveImageTag(ceph);
    } else {
        log(Logsink::Debug, QStringLiteral("saveRealignedSoftTissues: the profiles were not moved."));
    }
    // Row 0 is selected so the replay shows the new profiles without movements. This runs for
    // unmoved profiles too and puts the tracing's normal display back.
    if (m_pHistoryItem)
        m_pHistoryItem->setCurrentIndex(m_pHistoryModel->index(0, 0));
    replayWarpingHistory();
    updateVtoStoOverlayOnView(true, true);
}

void CVTOSTOUICore::setRealignMode(bool bEnter)
{
    viewdeck::CView2D* view = selected2DView(m_pViewWidget);
    if (!view)
        return;
    if (bEnter) {
        // Read before the whole panel is disabled, so that the tool bar gets back the state it had
        // and is not switched on if it was off.
        const bool toolBarEnabled = m_pToolBar && m_pToolBar->isEnabled();
        setControlPanelEnabled(false);
        // The tool bar stays usable: it ends the mode.
        if (m_pToolBar)
            m_pToolBar->setEnabled(toolBarEnabled);
        // With the control points off and the two profiles on, a drag in this mode can change a
        // profile but adds no movement.
        CVtoStoRenderer(view, &m_movement).setControlPointsEnabled(false);
        for (const QString& name : {kUpperProfile, kLowerProfile})
            view->setOverlayEnabled(name, true);
        view->setOverlaySelected(kUpperProfile, true);
    } else {
        for (const QString& name : {kUpperProfile, kLowerProfile}) {
            // The profiles are deselected and locked before the control points are enabled again,
            // so the two kinds of editing are not open together.
            view->setOverlaySelected(name, false);
            view->setOverlayEnabled(name, false);
        }
        CVtoStoRenderer(view, &m_movement).setControlPointsEnabled(true);
        setControlPanelEnabled(true);
    }
}

void CVTOSTOUICore::slotResetSoftTissue(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotResetSoftTissue(%1)").arg(bChecked ? 1 : 0));
    viewdeck::CView2D* view = selected2DView(m_pViewWidget);
    if (!view)
        return;
    CRecordsetImage ceph = findRecordsetImage(view, kModality);
    const QSharedPointer<CTagInfo> tag =
        ceph.getFileName().isEmpty() ? QSharedPointer<CTagInfo>() : ceph.getKVATag(SRecordsetKey(), false);
    if (!tag) {
        log(Logsink::Warning, QStringLiteral("resetSoftTissues error: Invalid tag info."));
        return;
    }
    // An empty list in the tag removes the stored realignment.
    tag->getSimulation()->setRealignedLandmarks({});
    saveImageTag(ceph);
    // Needed besides the tag: the replay applies this member over the tag's overlays, and the old
    // profiles would otherwise return at once.
    m_vecRealignedOverlays.clear();
    // Drops the movements too, since they were made on the realigned profiles, and its replay and
    // redraw show the tracing without them.
    slotResetWarpingHistory();
}

} // namespace kalvora
